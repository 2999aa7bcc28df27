#include "ui/graphique_log_k.hpp"

#include "commands/modification.hpp"
#include "ui/boites.hpp"
#include "ui/courbe_log_k.hpp"
#include "ui/dialogues_fichier.hpp"
#include "ui/grille_resultats.hpp"

#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSaveFile>
#include <QScatterSeries>
#include <QSvgGenerator>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

namespace kelvarin::ui {

namespace {

std::optional<QString> ecrit(const QString& chemin, const QByteArray& octets) {
    QSaveFile fichier(chemin);
    if (fichier.open(QIODevice::WriteOnly) && fichier.write(octets) == octets.size() &&
        fichier.commit())
        return std::nullopt;
    return QStringLiteral("Impossible d'écrire le fichier « %1 » : %2")
        .arg(QDir::toNativeSeparators(chemin), fichier.errorString());
}

void remplit(QXYSeries& serie, const std::vector<point_log_k>& points, bool inverse) {
    QList<QPointF> xy;
    for (const point_log_k& p : points)
        xy.append(
            {static_cast<double>(abscisse(p.temperature, inverse)), static_cast<double>(p.log_k)});
    serie.replace(xy);
}

// A lone value, or values all equal, still get an axis one unit wide around them. The ticks
// fall on round numbers of the values' span, and the axis reaches a little beyond them so that
// a point at either end shows whole: round numbers of the wider span would double it.
void etend(QValueAxis& axe, double bas, double haut) {
    if (!(bas < haut)) {
        bas -= 0.5;
        haut += 0.5;
    }
    axe.setTickType(QValueAxis::TicksFixed);
    axe.setRange(bas, haut);
    axe.applyNiceNumbers();
    const double pas = (axe.max() - axe.min()) / std::max(1, axe.tickCount() - 1);
    axe.setTickType(QValueAxis::TicksDynamic);
    axe.setTickAnchor(axe.min());
    axe.setTickInterval(pas);
    const double marge = (haut - bas) * 0.04;
    axe.setRange(std::min(axe.min(), bas - marge), std::max(axe.max(), haut + marge));
}

} // namespace

Tgraphique_log_k::Tgraphique_log_k(QWidget* proprietaire, const std::vector<ligne_log_k>& lignes,
                                   const std::string& enthalpie, const QString& identifiant)
    : QDialog(proprietaire), points_(points_lisibles(lignes)),
      courbe_(courbe_van_t_hoff(lignes, enthalpie)), identifiant_(identifiant) {
    setObjectName(QStringLiteral("Tgraphique_log_k"));
    setWindowTitle(QStringLiteral("Log K en fonction de la température"));

    auto* graphique = new QChart;
    graphique->setTitle(identifiant);
    serie_paires = new QScatterSeries;
    serie_paires->setObjectName(QStringLiteral("serie_paires"));
    serie_paires->setName(QStringLiteral("Paires (T, log K)"));
    serie_paires->setMarkerSize(9);
    graphique->addSeries(serie_paires);
    if (!courbe_.empty()) {
        serie_van_t_hoff = new QLineSeries;
        serie_van_t_hoff->setObjectName(QStringLiteral("serie_van_t_hoff"));
        serie_van_t_hoff->setName(QStringLiteral("van 't Hoff depuis 25 °C"));
        graphique->addSeries(serie_van_t_hoff);
    }
    axe_x = new QValueAxis;
    axe_y = new QValueAxis;
    axe_y->setTitleText(QStringLiteral("log K"));
    // "20", "2.6": round ticks without the trailing ".0" of the default format.
    for (QValueAxis* axe : {axe_x, axe_y})
        axe->setLabelFormat(QStringLiteral("%g"));
    graphique->addAxis(axe_x, Qt::AlignBottom);
    graphique->addAxis(axe_y, Qt::AlignLeft);
    for (QAbstractSeries* s : graphique->series()) {
        s->attachAxis(axe_x);
        s->attachAxis(axe_y);
    }
    Vue_graphique = new QChartView(graphique, this);
    Vue_graphique->setObjectName(QStringLiteral("Vue_graphique"));
    Vue_graphique->setRenderHint(QPainter::Antialiasing);

    ListBox_abscisse = new QComboBox(this);
    ListBox_abscisse->setObjectName(QStringLiteral("ListBox_abscisse"));
    ListBox_abscisse->addItems({QStringLiteral("T (°C)"), QStringLiteral("1/T")});
    auto* choix = etiquette(this, "Label_abscisse", QStringLiteral("En abscisse :"));
    choix->setBuddy(ListBox_abscisse);
    connect(ListBox_abscisse, &QComboBox::currentIndexChanged, this,
            &Tgraphique_log_k::change_abscisse);
    QPushButton* png = bouton(this, "Bouton_png", QStringLiteral("Exporter en PNG…"));
    connect(png, &QPushButton::clicked, this, &Tgraphique_log_k::exporte_png);
    QPushButton* svg = bouton(this, "Bouton_svg", QStringLiteral("Exporter en SVG…"));
    connect(svg, &QPushButton::clicked, this, &Tgraphique_log_k::exporte_svg);
    QPushButton* fermer = bouton(this, "Bouton_fermer", QStringLiteral("Fermer"));
    connect(fermer, &QPushButton::clicked, this, &QDialog::reject);

    auto* colonne = new QVBoxLayout(this);
    colonne->addWidget(Vue_graphique, 1);
    auto* bas = new QHBoxLayout;
    bas->addWidget(choix);
    bas->addWidget(ListBox_abscisse);
    bas->addStretch(1);
    bas->addWidget(png);
    bas->addWidget(svg);
    bas->addWidget(fermer);
    colonne->addLayout(bas);

    trace();
    dialogue_redimensionnable(*this, "graphique_log_k", 760, 540);
}

void Tgraphique_log_k::change_abscisse(int) {
    trace();
}

void Tgraphique_log_k::trace() {
    const bool inverse = ListBox_abscisse->currentIndex() == 1;
    axe_x->setTitleText(inverse ? QStringLiteral("1000/T (1/K)")
                                : QStringLiteral("Température (°C)"));
    remplit(*serie_paires, points_, inverse);
    if (serie_van_t_hoff) remplit(*serie_van_t_hoff, courbe_, inverse);
    QList<QPointF> tous = serie_paires->points();
    if (serie_van_t_hoff) tous += serie_van_t_hoff->points();
    if (tous.isEmpty()) {
        etend(*axe_x, abscisse(inverse ? 100 : 0, inverse), abscisse(inverse ? 0 : 100, inverse));
        etend(*axe_y, 0, 0);
        return;
    }
    const auto [gauche, droite] = std::minmax_element(
        tous.begin(), tous.end(), [](QPointF a, QPointF b) { return a.x() < b.x(); });
    const auto [bas, haut] = std::minmax_element(
        tous.begin(), tous.end(), [](QPointF a, QPointF b) { return a.y() < b.y(); });
    etend(*axe_x, gauche->x(), droite->x());
    etend(*axe_y, bas->y(), haut->y());
}

void Tgraphique_log_k::exporte_png() {
    exporte(QStringLiteral("png"));
}

void Tgraphique_log_k::exporte_svg() {
    exporte(QStringLiteral("svg"));
}

void Tgraphique_log_k::exporte(const QString& suffixe) {
    QString nom = identifiant_.isEmpty() ? QStringLiteral("log_k") : "log_k_" + identifiant_;
    nom.replace(QLatin1Char('/'), QLatin1Char('_'));
    const QString chemin =
        demande_image_a_enregistrer(this, QDir::home().filePath(nom + "." + suffixe), suffixe);
    if (chemin.isEmpty()) return;
    const auto erreur = suffixe == QLatin1String("png")
                            ? exporte_graphique_png(*Vue_graphique, chemin)
                            : exporte_graphique_svg(*Vue_graphique, chemin);
    if (erreur) montre_message(this, {erreur->toStdString(), titre_attention, {}});
}

std::optional<QString> exporte_graphique_png(QChartView& vue, const QString& chemin) {
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    if (!vue.grab().save(&tampon, "PNG"))
        return QStringLiteral("Impossible de produire l'image PNG du graphique.");
    return ecrit(chemin, octets);
}

std::optional<QString> exporte_graphique_svg(QChartView& vue, const QString& chemin) {
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    QSvgGenerator dessin;
    dessin.setOutputDevice(&tampon);
    dessin.setSize(vue.size());
    dessin.setViewBox(QRect(QPoint(), vue.size()));
    dessin.setTitle(QStringLiteral("Log K en fonction de la température"));
    QPainter peintre;
    if (!peintre.begin(&dessin))
        return QStringLiteral("Impossible de produire le dessin SVG du graphique.");
    vue.render(&peintre);
    peintre.end();
    return ecrit(chemin, octets);
}

} // namespace kelvarin::ui
