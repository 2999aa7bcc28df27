#pragma once
// The identifier search: a fragment of an identifier or synonym, a grid of the species found,
// a click on a row picks one.

#include "model/modif_1.hpp"

#include <QDialog>

class QLineEdit;
class QPoint;
class QPushButton;
class QTableView;

namespace kelvarin::ui {

class TForm9 : public QDialog {
    Q_OBJECT
  public:
    TForm9(QWidget* proprietaire, const document& doc);

    /// The identifier of the row picked; empty when the dialog was closed without a pick.
    const QString& identifiant_choisi() const { return identifiant_choisi_; }

  public slots:
    void BitBtn1Click();
    void sgreactifsMouseUp(QPoint position);

  private:
    /// The row's identifier becomes the result and the dialog closes; an empty one is no pick.
    void prend(const QString& identifiant);

    const document& doc_;
    QString identifiant_choisi_;
    QLineEdit* Editformulebrute;
    QTableView* sgreactifs;
};

} // namespace kelvarin::ui
