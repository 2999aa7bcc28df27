#pragma once
// The main window: six command buttons and a menu over one loaded base.

#include "commands/fiche_espece.hpp"
#include "commands/historique.hpp"
#include "commands/ouverture.hpp"
#include "model/modif_1.hpp"
#include "ui/interlocuteur_qt.hpp"

#include <QMainWindow>

#include <functional>
#include <string>

class QMenu;
class QPushButton;
class QUndoStack;

namespace kelvarin::ui {

class TForm1 : public QMainWindow {
    Q_OBJECT
  public:
    /// Takes the loaded document; the window owns it for the rest of the run.
    explicit TForm1(document doc, QWidget* parent = nullptr);
    ~TForm1() override;

    document& doc() { return doc_; }
    QPushButton* bouton(const char* nom) const;
    /// The undo history of the commands run from this window.
    QUndoStack& historique() const { return *historique_; }

  public slots:
    void MenuItem1Click();
    void MenuItem2Click();
    void MenuItem3Click();
    /// "Comparer avec une autre base…": the file dialog, then the differences.
    void MenuItemComparerClick();
    /// "Ouvrir une base PHREEQC…": the file dialog, then `ouvre_phreeqc`.
    void MenuItemPhreeqcClick();
    /// "Extraire une sous-base…": the window of the sub-base over this base, which it leaves as it
    /// is.
    void MenuItemExtractionClick();
    /// "Ouvrir une base…" (Ctrl+O): the file dialog, then `ouvre_base`.
    void MenuItemOuvrirClick();
    /// "Quitter" (Ctrl+Q): closes the window, asking about unsaved changes.
    void MenuItemQuitterClick();
    /// Undoes the last step and says which in the status bar ("Annulé : le tri de la base").
    void annule();
    /// Redoes the step undone last, and says which.
    void retablit();
    /// "Exporter en base PHREEQC…": the file dialog, then the export and its report.
    void MenuItemExportPhreeqcClick();
    void SpeedButton1Click();
    void SpeedButtonModifElementClick();
    void SpeedButtonAjoutElementClick();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButtonSauveBaseClick();
    /// Ctrl+S: the base written to its own file, without a dialog.
    void ActionSauveBaseClick();

  public:
    /// The differences with the base at `chemin`, loaded as a second document; what the user
    /// imports from it is one undo step of this window.
    void compare_avec(const std::string& chemin);
    /// The PHREEQC database at `chemin` converted and opened in place of this window's base,
    /// as a base never saved, once the unsaved changes of the current one are dealt with.
    void ouvre_phreeqc(const std::string& chemin);
    /// The base at `chemin` opened in place of this window's, once it reads and the unsaved
    /// changes are dealt with; the undo history starts afresh.
    void ouvre_base(const std::string& chemin);
    /// The bases opened or written during the run, latest first.
    const bases_recentes& recentes() const { return recentes_bases_; }

  protected:
    void showEvent(QShowEvent* evenement) override;
    void closeEvent(QCloseEvent* evenement) override;

  private:
    QPushButton* ajoute_bouton(const char* nom, const QString& legende, const QColor* couleur);
    void ajoute_historique();
    void ajoute_menu_fichier();
    void montre_recentes();
    /// Pushes the step a command made, named by what it reported, and shows that report.
    void garde_etape(std::optional<etape_edition> etape);
    /// Runs `commande` as one undo step named `libelle`, when it changes anything.
    void execute_annulable(const std::string& libelle, const std::function<void()>& commande);
    /// Shows in the status bar what the last command reported, then the title.
    void montre_compte_rendu();
    void montre_etat();

    document doc_;
    etat_commandes etat_;
    interlocuteur_qt interlocuteur_;
    QUndoStack* historique_;
    bool polices_ajustees_ = false;
    bases_recentes recentes_bases_;
    QMenu* recentes_ = nullptr;
};

/// Text of "Version de la base": "Version 3 du 5-8-23 14:03:07".
message_utilisateur message_version(const document& doc);

} // namespace kelvarin::ui
