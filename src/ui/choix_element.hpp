#pragma once
// The species chooser: the list of every identifier, the two searches, and the pick in an
// editable box handed back on OK.

#include "model/modif_1.hpp"

#include <QDialog>

class QLineEdit;
class QListWidget;

namespace kelvarin::ui {

class Tchoix_element : public QDialog {
    Q_OBJECT
  public:
    /// Lists `doc.liste_identifiants`; callers may set another caption before showing it.
    Tchoix_element(QWidget* proprietaire, const document& doc);

    /// The text of the edit box when OK was pressed; read it only after the dialog returned OK.
    const QString& identifiant_choisi() const { return identifiant_choisi_; }

  public slots:
    void ListBox1Click();
    void SpeedButton1Click();
    void SpeedButton3Click();
    void BitBtn1Click();

  protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

  private:
    void prend_recherche(const QString& identifiant);

    const document& doc_;
    QString identifiant_choisi_;
    QListWidget* ListBox1;
    QLineEdit* Edit1;
};

} // namespace kelvarin::ui
