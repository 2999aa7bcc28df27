#pragma once
// The program's icon and its user guide, both built into the resources.

#include <QIcon>
#include <QUrl>
#include <QWidget>

class QMainWindow;
class QTextBrowser;

namespace kelvarin::ui {

/// The flask marked K, at every size drawn for it.
QIcon icone_kelvarin();

/// The user guide in the resources: "qrc:/aide/guide.html".
QUrl adresse_guide();

/// The window of "Guide de l'utilisateur": the guide in a QTextBrowser, whose links move inside
/// the guide; a link to anything else outside the resources is not followed.
class fenetre_guide : public QWidget {
    Q_OBJECT
  public:
    explicit fenetre_guide(QWidget* proprietaire);
    QTextBrowser& navigateur() const { return *navigateur_; }

  private:
    QTextBrowser* navigateur_;
};

/// Adds the menu "Aide" with "Guide de l'utilisateur" (F1) to `fenetre`; the guide opens in one
/// window, raised again by a second F1.
void ajoute_menu_aide(QMainWindow& fenetre);

} // namespace kelvarin::ui
