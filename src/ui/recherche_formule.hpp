#pragma once
// The formula search: a brute formula typed with the help of insertion buttons, a comparison
// mode, a grid of the species found, a click on a row picks one.

#include "model/modif_1.hpp"

#include <QDialog>

class QButtonGroup;
class QLineEdit;
class QPoint;
class QTableView;

namespace kelvarin::ui {

class TForm4 : public QDialog {
    Q_OBJECT
  public:
    TForm4(QWidget* proprietaire, const document& doc);

    /// The identifier of the row picked; empty when the dialog was closed without a pick.
    const QString& identifiant_choisi() const { return identifiant_choisi_; }

  public slots:
    void BitBtn1Click();
    void sgreactifsMouseUp(QPoint position);

  private:
    /// The row's identifier becomes the result and the dialog closes; an empty one is no pick.
    void prend(const QString& identifiant);

    void insere_au_curseur(const QString& texte);
    void ajoute_a_la_fin(const QString& texte);

    const document& doc_;
    QString identifiant_choisi_;
    QLineEdit* Editformulebrute;
    QButtonGroup* RadioGroup1;
    QTableView* sgreactifs;
};

} // namespace kelvarin::ui
