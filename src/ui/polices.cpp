#include "ui/polices.hpp"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace kelvarin::ui {

// clang-format off
const table_polices reference_normale = {
    189, // 0: the toolkit's default height, as 13
    35, 35, 35, 63, 65, 100, 100, 130, 130, 164, // 1..10
    164, 177, 189, 213, 213, 231, 235, 284, 284, 284, // 11..20
    297, 335, 335, 359, 376, 392, 392, 401, 426, 462, // 21..30
    462, 462, 475, 511, 511, 532, 545, 567, 567, 581, // 31..40
    604, 636, 636, 636, 648, 689, 689, 706, 728, 742, // 41..50
    742, 763, 779, 795, 795, 816, 838, 867, 867, 881, // 51..60
    881, 917, 917, 942, 945, 977, 977, 988, 1011, 1037, // 61..70
    1037, 1064, 1064, 1099, 1099, 1111, 1139, 1145, 1145, 1172, // 71..80
    1176, 1218, 1218, 1239, 1239, 1271, 1271, 1291, 1309, 1321, // 81..90
    1321, 1338, 1367, 1395, 1395, 1395, 1412, 1456, 1456, 1470, // 91..100
    1483, 1502, 1502, 1523, 1540, 1574, 1574, 1574, 1590, 1622, // 101..110
    1622, 1643, 1649, 1686, 1686, 1700, 1712, 1755, 1755, 1755, // 111..120
    1765, 1805, 1805, 1821, 1821, 1857, 1857, 1875, 1885, 1916, // 121..130
    1916, 1924, 1944, 1983, 1983, 1993, 1993, 2028, 2028, 2055, // 131..140
    2072, 2088, 2088, 2102, 2117, 2154, 2154, 2176, 2176, 2217, // 141..150
    2217, 2221, 2250, 2260, 2260, 2274, 2298, 2332, 2332, 2332, // 151..160
    2348, 2385, 2385, 2406, 2417, 2443, 2443, 2455, 2474, 2505, // 161..170
    2505, 2505, 2534, 2560, 2560, 2580, 2600, 2618, 2618, 2633, // 171..180
    2651, 2696, 2696, 2696, 2704, 2733, 2733, 2762, 2762, 2791, // 181..190
    2791, 2809, 2831, 2848, 2848, 2863, 2886, 2924, 2924, 2936, // 191..200
};

const table_polices reference_grasse = {
    226, // 0: the toolkit's default height, as 13
    44, 44, 44, 65, 77, 132, 132, 137, 137, 202, // 1..10
    202, 202, 226, 244, 244, 258, 271, 331, 331, 331, // 11..20
    345, 387, 387, 409, 423, 450, 450, 472, 482, 532, // 21..30
    532, 532, 547, 595, 595, 612, 628, 651, 651, 672, // 31..40
    687, 736, 736, 736, 752, 791, 791, 818, 831, 854, // 41..50
    854, 884, 889, 921, 921, 932, 955, 992, 992, 1021, // 51..60
    1021, 1058, 1058, 1081, 1094, 1122, 1122, 1139, 1158, 1198, // 61..70
    1198, 1223, 1223, 1262, 1262, 1276, 1301, 1327, 1327, 1344, // 71..80
    1361, 1403, 1403, 1426, 1426, 1464, 1464, 1483, 1502, 1531, // 81..90
    1531, 1544, 1565, 1609, 1609, 1609, 1623, 1671, 1671, 1684, // 91..100
    1705, 1726, 1726, 1744, 1769, 1811, 1811, 1811, 1828, 1875, // 101..110
    1875, 1891, 1910, 1935, 1935, 1948, 1969, 2010, 2010, 2010, // 111..120
    2029, 2075, 2075, 2095, 2095, 2139, 2139, 2152, 2168, 2203, // 121..130
    2203, 2216, 2232, 2284, 2284, 2297, 2297, 2345, 2345, 2356, // 131..140
    2374, 2407, 2407, 2418, 2438, 2480, 2480, 2501, 2501, 2544, // 141..150
    2544, 2563, 2574, 2611, 2611, 2628, 2639, 2680, 2680, 2680, // 151..160
    2706, 2748, 2748, 2765, 2782, 2807, 2807, 2827, 2847, 2891, // 161..170
    2891, 2891, 2909, 2945, 2945, 2965, 2985, 3011, 3011, 3029, // 171..180
    3048, 3093, 3093, 3093, 3111, 3151, 3151, 3173, 3173, 3218, // 181..190
    3218, 3234, 3250, 3274, 3274, 3292, 3318, 3359, 3359, 3372, // 191..200
};
// clang-format on

int hauteurs_polices::hauteur_locale(int hauteur, bool grasse) const {
    const int h = std::abs(hauteur);
    if (h == 0) return grasse ? hauteur_defaut_grasse : hauteur_defaut_normale;
    if (h > hauteur_max_police) return h;
    return grasse ? hauteurs_grasses[h] : hauteurs_normales[h];
}

int hauteur_pour(const std::function<int(int)>& largeur, const table_polices& reference, int k) {
    // Height 200 itself is never measured against the reference: it is what is left when even
    // 199 draws the text narrower than the design did. A scan from 1, not a bisection: widths
    // need not grow at every size (hinting), and the first size wide enough is the answer.
    int l = 1;
    while (l < hauteur_max_police && largeur(l) < reference[k])
        ++l;
    return l;
}

table_polices hauteurs_pour(const table_polices& largeurs, const table_polices& reference) {
    table_polices hauteurs{};
    for (int k = 1; k <= hauteur_max_police; ++k)
        hauteurs[k] = hauteur_pour([&](int l) { return largeurs[l]; }, reference, k);
    return hauteurs;
}

hauteurs_polices calcule_hauteurs(const table_polices& largeurs_normales,
                                  const table_polices& largeurs_grasses) {
    hauteurs_polices h;
    h.hauteurs_normales = hauteurs_pour(largeurs_normales, reference_normale);
    h.hauteurs_grasses = hauteurs_pour(largeurs_grasses, reference_grasse);
    // The design system's default size drew the text as wide as height 13 did.
    h.hauteur_defaut_normale = h.hauteurs_normales[13];
    h.hauteur_defaut_grasse = h.hauteurs_grasses[13];
    return h;
}

namespace {

// The reference text's width at `hauteur` pixels (0: the face's own size).
int largeur_reference(const QFont& police, const QWidget& surface, bool grasse, int hauteur) {
    QFont f = police;
    f.setBold(grasse);
    if (hauteur > 0) f.setPixelSize(hauteur);
    return QFontMetrics(f, &surface).horizontalAdvance(QString::fromUtf8(texte_reference));
}

} // namespace

table_polices mesure_largeurs(const QFont& police, const QWidget& surface, bool grasse) {
    table_polices largeurs{};
    for (int h = 0; h <= hauteur_max_police; ++h)
        largeurs[h] = largeur_reference(police, surface, grasse, h);
    return largeurs;
}

int hauteur_police(const QWidget& controle) {
    const QFont police = controle.font();
    // A size nobody set is the toolkit's default, whatever it resolves to on this system.
    if (!(police.resolveMask() & QFont::SizeResolved)) return 0;
    if (police.pixelSize() > 0) return police.pixelSize();
    return qRound(police.pointSizeF() * controle.logicalDpiY() / 72.0);
}

namespace {

struct police_a_ajuster {
    QPointer<QWidget> controle;
    int hauteur;
    bool grasse;
};

// Child windows (dialogs the window owns) keep their own layout; only controls are treated.
void releve_polices(const QWidget& controle, std::vector<police_a_ajuster>& releve) {
    for (QObject* objet : controle.children()) {
        auto* enfant = qobject_cast<QWidget*>(objet);
        if (!enfant || enfant->isWindow()) continue;
        if (enfant->testAttribute(Qt::WA_SetFont))
            releve.push_back({enfant, hauteur_police(*enfant), enfant->font().bold()});
        releve_polices(*enfant, releve);
    }
}

void donne_hauteur(QWidget& controle, int hauteur) {
    QFont police = controle.font();
    police.setPixelSize(hauteur);
    controle.setFont(police);
}

// Measured widths kept from one run to the next in the user's cache folder: each size measured
// loads a font, the largest part of the start-up. The group names all that the widths depend
// on (the face and style the toolkit resolved, the screen's resolution, the toolkit's version,
// the reference text), so that a change of any of them measures again. The file is only a
// cache: an entry that does not read as a width is measured again, and a file that cannot be
// written costs only the next start-up's time.
class cache_largeurs {
  public:
    cache_largeurs(const QFont& police, const QWidget& surface)
        : reglages_(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                        QStringLiteral("/kelvarin/polices.ini"),
                    QSettings::IniFormat) {
        const QByteArray cle = police.key().toUtf8() + '|' +
                               QFontInfo(police).family().toUtf8() + '|' +
                               QByteArray::number(surface.logicalDpiY()) + '|' + qVersion() +
                               '|' + texte_reference;
        groupe_ = QString::fromLatin1(
            QCryptographicHash::hash(cle, QCryptographicHash::Sha1).toHex());
    }

    /// The widths this cache holds for the weight; 0 where a size was never measured.
    table_polices lit(bool grasse) {
        table_polices largeurs{};
        const QStringList textes = reglages_.value(nom(grasse)).toString().split(u',');
        if (textes.size() != static_cast<qsizetype>(largeurs.size())) return largeurs;
        for (std::size_t l = 0; l < largeurs.size(); ++l) {
            bool lu = false;
            const int w = textes[static_cast<qsizetype>(l)].toInt(&lu);
            largeurs[l] = lu && w > 0 ? w : 0;
        }
        return largeurs;
    }

    void ecrit(bool grasse, const table_polices& largeurs) {
        QStringList textes;
        for (int w : largeurs)
            textes << QString::number(w);
        reglages_.setValue(nom(grasse), textes.join(u','));
    }

  private:
    QString nom(bool grasse) const {
        return groupe_ + (grasse ? QStringLiteral("/grasse") : QStringLiteral("/normale"));
    }

    QSettings reglages_;
    QString groupe_;
};

} // namespace

void ajuste_polices_enfants(QWidget& controle, const hauteurs_polices& hauteurs) {
    // Every designed height is read before any is changed: a Qt font whose size was never set
    // follows its parent's, and would otherwise report a height adjusted a moment earlier.
    std::vector<police_a_ajuster> releve;
    releve_polices(controle, releve);
    for (const police_a_ajuster& p : releve)
        if (p.controle) donne_hauteur(*p.controle, hauteurs.hauteur_locale(p.hauteur, p.grasse));
}

void ajuste_polices(QWidget& fenetre) {
    // Each size measured loads a font: only the sizes that the heights in use need are, once.
    const int hauteur_fenetre = hauteur_police(fenetre);
    std::vector<police_a_ajuster> releve;
    releve_polices(fenetre, releve);
    hauteurs_polices hauteurs;
    {
        QPushButton surface(&fenetre);
        surface.setFlat(true);
        surface.hide();
        // The face the buttons get from the toolkit, not whatever the window was given.
        const QFont police = QApplication::font(&surface);
        cache_largeurs cache(police, surface);
        std::array<table_polices, 2> mesurees{cache.lit(false), cache.lit(true)};
        std::array<bool, 2> nouvelles{};
        auto largeur = [&](bool grasse) {
            return [&, grasse](int l) {
                int& w = mesurees[grasse][static_cast<std::size_t>(l)];
                if (w == 0) {
                    nouvelles[grasse] = true;
                    // A text is never 0 pixels wide, so 0 marks a size not measured yet.
                    w = std::max(1, largeur_reference(police, surface, grasse, l));
                }
                return w;
            };
        };
        auto prevoit = [&](int hauteur, bool grasse) {
            // The default size was as wide as height 13 on the design system.
            const int k = hauteur == 0 ? 13 : std::abs(hauteur);
            if (k > hauteur_max_police) return;
            int& h = (grasse ? hauteurs.hauteurs_grasses : hauteurs.hauteurs_normales)
                [static_cast<std::size_t>(k)];
            if (h == 0)
                h = hauteur_pour(largeur(grasse), grasse ? reference_grasse : reference_normale, k);
        };
        prevoit(hauteur_fenetre, false);
        for (const police_a_ajuster& p : releve)
            prevoit(p.hauteur, p.grasse);
        prevoit(13, false);
        prevoit(13, true);
        hauteurs.hauteur_defaut_normale = hauteurs.hauteurs_normales[13];
        hauteurs.hauteur_defaut_grasse = hauteurs.hauteurs_grasses[13];
        for (bool grasse : {false, true})
            if (nouvelles[grasse]) cache.ecrit(grasse, mesurees[grasse]);
    }

    // The controls go first so that they read their designed heights before the window's new
    // size reaches those that only chose a style. The window uses the normal map even when
    // its own font is bold.
    ajuste_polices_enfants(fenetre, hauteurs);
    donne_hauteur(fenetre, hauteurs.hauteur_locale(hauteur_fenetre, false));
}

} // namespace kelvarin::ui
