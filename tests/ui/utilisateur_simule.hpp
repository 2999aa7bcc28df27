#pragma once
// Drives modal dialogs from the event loop: each step waits for the modal window of that name
// and acts on it; every message box is read and closed with OK. A modal window nobody expects
// is closed too, so that a test fails instead of hanging.

#include "model/modif_1.hpp"

#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <deque>
#include <functional>
#include <vector>

class QListWidget;
class QTableView;

namespace kelvarin::test {

struct boite_vue {
    QString titre;
    QString texte;
    QStringList boutons; ///< captions of its buttons, left to right
    int largeur = 0;     ///< its width, the frame left out
};

class utilisateur_simule : public QObject {
  public:
    utilisateur_simule() {
        connect(&minuteur_, &QTimer::timeout, this, &utilisateur_simule::regarde);
        minuteur_.start(5);
    }

    /// When the modal window named `nom` comes up, `action` is run on it. Actions run from their
    /// own event, so one that opens another modal window does not stop the watching.
    void puis(const QString& nom, std::function<void(QWidget&)> action) {
        etapes_.push_back({nom, std::move(action)});
    }

    /// Captions of the buttons to press in the next message boxes, in turn; once used up, boxes
    /// are closed with OK as before.
    std::deque<QString> reponses_boites;
    std::vector<boite_vue> boites;    ///< message boxes seen, in order
    std::vector<QString> inattendues; ///< modal windows closed because no step expected them
    bool termine() const { return etapes_.empty() && !en_cours_; }

  private:
    struct etape {
        QString nom;
        std::function<void(QWidget&)> action;
    };

    void regarde() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || en_cours_) return;
        if (auto* boite = qobject_cast<QMessageBox*>(modal)) {
            QList<QAbstractButton*> lesboutons = boite->buttons();
            std::sort(lesboutons.begin(), lesboutons.end(), [](auto* a, auto* b) {
                return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
            });
            QStringList legendes;
            for (const QAbstractButton* b : lesboutons)
                legendes << b->text();
            boites.push_back({boite->windowTitle(), boite->text(), legendes, boite->width()});
            if (!reponses_boites.empty()) {
                const QString voulu = reponses_boites.front();
                reponses_boites.pop_front();
                for (QAbstractButton* b : lesboutons)
                    if (b->text() == voulu) {
                        // From its own event: the answer may open another modal window.
                        en_cours_ = true;
                        QTimer::singleShot(0, this, [this, bouton = QPointer<QAbstractButton>(b)] {
                            en_cours_ = false;
                            if (bouton) bouton->click();
                        });
                        return;
                    }
            }
            boite->button(QMessageBox::Ok) ? boite->button(QMessageBox::Ok)->click()
                                           : boite->reject();
            return;
        }
        if (!etapes_.empty() && modal->objectName() == etapes_.front().nom) {
            attente_ = 0;
            en_cours_ = true;
            auto action = std::move(etapes_.front().action);
            etapes_.pop_front();
            QTimer::singleShot(0, this, [this, fenetre = QPointer<QWidget>(modal), action] {
                en_cours_ = false;
                if (fenetre) action(*fenetre);
            });
            return;
        }
        // Polls are only a safety net here: a window that stays unexpected for about two
        // seconds is a failed test, not a reason to wait for ever.
        if (++attente_ > 400) {
            attente_ = 0;
            inattendues.push_back(modal->objectName());
            modal->close();
        }
    }

    QTimer minuteur_;
    std::deque<etape> etapes_;
    bool en_cours_ = false;
    int attente_ = 0;
};

/// The button named `nom` of `fenetre`, clicked.
inline void clique(QWidget& fenetre, const char* nom) {
    QPushButton* b = fenetre.findChild<QPushButton*>(QLatin1String(nom));
    if (b) b->click();
}

/// A step that closes a modal window with its button named `bouton`.
inline std::function<void(QWidget&)> ferme_avec(const char* bouton) {
    return [bouton](QWidget& fenetre) { clique(fenetre, bouton); };
}

/// Each row of a grid as its cells joined with "|", row 0 (the titles) first.
QStringList textes_grille(const QTableView& grille);

/// A click on the title of column `colonne` of a result grid.
void clique_titres(QTableView& grille, int colonne);

/// The entries of a list box, in order.
QStringList textes_liste(const QListWidget& liste);

/// A small base for the dialogs: base species H[+], CO3[2-], Na[+], H2O; aqueous HCO3[-] and
/// NaCO3[-]; the solid Natron; the organic Acide_glutarique (synonym "Acide pentanedioïque")
/// and Acetate[-] (synonym "éthanoïque"); the gas CO2(g). Empty when the load fails.
document document_ui();

/// The demo base shipped with the program, loaded as the window would.
document document_demo();

} // namespace kelvarin::test
