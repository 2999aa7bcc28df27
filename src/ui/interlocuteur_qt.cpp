/*
 * Answers the commands' questions by opening Qt dialogs over one owner window. Each modal dialog
 * is a local object, built for one question and destroyed on return, so nothing typed in it
 * survives except the value handed back. Where the code here runs the dialog itself, any ending
 * other than acceptance becomes nullopt or false. The one lasting window is the background sheet,
 * which montre_fiche creates or refills and ferme_fiche destroys.
 */
#include "ui/interlocuteur_qt.hpp"

#include "ui/boites.hpp"
#include "ui/centrage.hpp"
#include "ui/choix_element.hpp"
#include "ui/dialogues_fichier.hpp"
#include "ui/liste_reactions.hpp"
#include "ui/liste_suppression.hpp"
#include "ui/modif_element.hpp"
#include "ui/reaction_formation.hpp"
#include "ui/saisie.hpp"

#include <QApplication>
#include <QCursor>
#include <QFileInfo>

namespace kelvarin::ui {

interlocuteur_qt::interlocuteur_qt(QWidget* proprietaire, document& doc)
    : proprietaire_(proprietaire), doc_(doc) {
    // Set before montre_fiche can build the background sheet, which is handed this state by its
    // constructor.
    etat_en_fond_.mode_ajout = true;
}

// Defined here because the header only forward-declares Tmodif_element, and unique_ptr needs the
// complete type to delete it.
interlocuteur_qt::~interlocuteur_qt() = default;

void interlocuteur_qt::affiche(const message_utilisateur& message) {
    montre_message(proprietaire_, message);
}

bool interlocuteur_qt::confirme(const message_utilisateur& message, boutons choix) {
    return demande_confirmation(proprietaire_, message, choix);
}

// Qt stacks override cursors, so calls must pair up: after two calls with true, a single false
// still leaves the wait cursor showing.
void interlocuteur_qt::curseur_occupe(bool occupe) {
    if (occupe)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

std::optional<std::string> interlocuteur_qt::choisit_fichier_sauvegarde() {
    // The base's own file is proposed, as a save writes it: the file last written, or read.
    const QString nom =
        demande_base_a_enregistrer(proprietaire_, QString::fromStdString(doc_.nom_fichier_base));
    if (nom.isEmpty()) return std::nullopt;
    return nom.toStdString();
}

std::optional<std::string> interlocuteur_qt::choisit_espece(const std::string& titre) {
    Tchoix_element choix(proprietaire_, doc_);
    choix.setWindowTitle(QString::fromStdString(titre));
    centre_sur_ecran(choix);
    if (choix.exec() != QDialog::Accepted) return std::nullopt;
    return choix.identifiant_choisi().toStdString();
}

bool interlocuteur_qt::confirme_suppression(const std::vector<std::string>& liste) {
    TForm8 confirmation(proprietaire_, liste);
    centre_sur_ecran(confirmation);
    return confirmation.exec() == QDialog::Accepted;
}

std::optional<std::vector<std::string>>
interlocuteur_qt::edite_log_k(const std::string& identifiant,
                              const std::vector<ligne_reaction>& lignes) {
    Tform_liste_reactions liste(proprietaire_, identifiant, lignes);
    centre_sur_ecran(liste);
    if (liste.exec() != QDialog::Accepted) return std::nullopt;
    // One text per row of `lignes`, in the same order, unchanged rows included, so the caller can
    // match them by index.
    return liste.log_k();
}

std::optional<std::string> interlocuteur_qt::demande_texte(const question_texte& question) {
    TForm5 saisie(proprietaire_);
    centre_sur_ecran(saisie);
    return pose_question_texte(saisie, question);
}

int interlocuteur_qt::demande_choix(const std::string& question,
                                    const std::vector<std::string>& choix) {
    TForm5 saisie(proprietaire_);
    centre_sur_ecran(saisie);
    return pose_question_choix(saisie, question, choix);
}

bool interlocuteur_qt::edite_espece(fiche_espece& fiche, etat_commandes& etat) {
    Tmodif_element dialogue(proprietaire_, doc_, etat, *this);
    dialogue.montre(fiche);
    centre_sur_ecran(dialogue);
    if (dialogue.exec() != QDialog::Accepted) return false;
    // `fiche` is overwritten only on acceptance; after a cancel the caller gets false and no
    // edited values.
    fiche = dialogue.fiche();
    return true;
}

std::optional<std::string> interlocuteur_qt::construit_reaction(const std::string& identifiant,
                                                                int type, etat_commandes& etat) {
    // The builder belongs to the dialog that opened it, the edit dialog when there is one.
    QWidget* proprietaire = QApplication::activeModalWidget();
    // With no modal window open, activeModalWidget() returns null and the main owner is used.
    TForm6 constructeur(proprietaire ? proprietaire : proprietaire_, doc_, identifiant, type, etat);
    return execute_constructeur(constructeur);
}

void interlocuteur_qt::montre_fiche(const fiche_espece& fiche) {
    if (!fiche_en_fond_) {
        fiche_en_fond_ =
            std::make_unique<Tmodif_element>(proprietaire_, doc_, etat_en_fond_, *this);
        fiche_en_fond_->montre(fiche);
        centre_sur_ecran(*fiche_en_fond_);
        // Disabled before it is shown, so it takes no input; show(), unlike exec(), returns at
        // once and lets the command go on to its questions.
        fiche_en_fond_->setEnabled(false);
        fiche_en_fond_->show();
        return;
    }
    // Later calls refill the same window without centring it again.
    fiche_en_fond_->montre(fiche);
}

void interlocuteur_qt::ferme_fiche() {
    // Does nothing when no sheet is open; the next montre_fiche builds a new one.
    fiche_en_fond_.reset();
}

} // namespace kelvarin::ui
