#pragma once
// The chart of log K against temperature of the rows the edit dialog holds (saved or not), with
// the van 't Hoff curve when the enthalpy is known, and its export as PNG or SVG.

#include "chem/temperature.hpp"
#include "commands/fiche_espece.hpp"

#include <QDialog>
#include <QString>

#include <optional>
#include <string>
#include <vector>

class QChartView;
class QComboBox;
class QLineSeries;
class QScatterSeries;
class QValueAxis;

namespace kelvarin::ui {

class Tgraphique_log_k : public QDialog {
    Q_OBJECT
  public:
    /// The readable rows of `lignes` as points and, when `enthalpie` (kJ/mol) is a number and a
    /// 25 °C row exists, the van 't Hoff curve through it; the chart is titled `identifiant`.
    Tgraphique_log_k(QWidget* proprietaire, const std::vector<ligne_log_k>& lignes,
                     const std::string& enthalpie, const QString& identifiant);

    QChartView& vue() const { return *Vue_graphique; }

  public slots:
    /// 0: T in °C across, 1: 1000/T in 1/K.
    void change_abscisse(int choix);
    void exporte_png();
    void exporte_svg();

  private:
    void trace();
    void exporte(const QString& suffixe);

    std::vector<point_log_k> points_;
    std::vector<point_log_k> courbe_;
    QString identifiant_;
    QChartView* Vue_graphique;
    QComboBox* ListBox_abscisse;
    QScatterSeries* serie_paires;
    QLineSeries* serie_van_t_hoff = nullptr;
    QValueAxis* axe_x;
    QValueAxis* axe_y;
};

/// Writes what `vue` shows as a PNG image at `chemin`, replacing it whole or not at all; a
/// French message when it cannot be written.
std::optional<QString> exporte_graphique_png(QChartView& vue, const QString& chemin);

/// The same as an SVG drawing, lines and texts kept as vectors.
std::optional<QString> exporte_graphique_svg(QChartView& vue, const QString& chemin);

} // namespace kelvarin::ui
