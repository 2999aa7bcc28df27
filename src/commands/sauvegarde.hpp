#pragma once
// "Sauvegarder la base": `lignes_base` written to a file the user chooses, under a new version
// number and date.

#include "commands/interlocuteur.hpp"
#include "formats/ecriture_base.hpp"
#include "model/messages.hpp"
#include "model/modif_1.hpp"

#include <string>

namespace kelvarin {

enum class issue_sauvegarde {
    abandonnee, ///< no name chosen, or the user kept the existing file: nothing changed
    ecrite,     ///< the file holds `lignes_base`
    /// refused or failed; the previous file is intact. Refused when the bytes would not read
    /// back as the base in memory (the version is then as it was); after a failed write the
    /// version stays raised.
    echouee,
};

/// Asks for a file (and, when it exists, whether to replace it), raises `version_base`, stamps
/// the version and date into `lignes_base` and writes it there, once its bytes are found to read
/// back as the base in memory (`octets_a_ecrire`). A refusal or a failed write is reported with
/// "Sauvegarde impossible" and leaves any previous file exactly as it was.
issue_sauvegarde sauvegarde_base(document& doc, interlocuteur& qui, const horloge& h = maintenant);

/// Writes the base to `chemin` without asking anything, as `sauvegarde_base` does once the
/// file is chosen; once written, `chemin` is the document's file (`nom_fichier_base`) and the
/// user is told where it went ("Base écrite dans …").
issue_sauvegarde enregistre_base(document& doc, interlocuteur& qui, const std::string& chemin,
                                 const horloge& h = maintenant);

/// Ctrl+S: the base written to its own file, without a dialog; through `sauvegarde_base` when
/// the document has no file yet.
issue_sauvegarde sauvegarde_rapide(document& doc, interlocuteur& qui,
                                   const horloge& h = maintenant);

/// "Voulez-vous écraser la base existante ?", asked before an existing file is replaced.
message_utilisateur question_ecrasement();

/// Asked, under the dialog's caption `titre`, before an export (a PHREEQC base, a chart)
/// replaces the existing file named `nom`.
message_utilisateur question_fichier_existant(const std::string& nom, const std::string& titre);

/// "Sauvegarde impossible", with the file and the system's reason as detail.
message_utilisateur message_echec_sauvegarde(const std::string& chemin, const std::string& raison);

} // namespace kelvarin
