/*
 * Fills a document from an atoms table and a base, read from disk or given in memory. Both entry
 * points empty the document first, read the atoms, then hand the decoded lines to one shared
 * routine that parses them, resolves the terms, computes the quantities and keeps the lines last.
 * A failure sets `issue` and ends the load, whereas unresolved terms and uncomputed species only
 * add messages. The remaining functions locate the directory that holds the data files.
 */
#include "formats/chargement.hpp"

#include "formats/atomes.hpp"
#include "formats/decodage.hpp"
#include "model/texte.hpp"

#include <cerrno>
#include <filesystem>
#include <utility>
#include <variant>

namespace kelvarin {

namespace {

// Runs before each load and again after a failed parse, so that a half-filled table never outlives
// the error. The atoms table and `nom_fichier_base` are left alone: the failure message still
// needs the name.
void vide_base(document& doc) {
    doc.table_base.clear();
    doc.table_aqueux.clear();
    doc.table_mineraux.clear();
    doc.table_gazeux.clear();
    doc.table_organiques.clear();
    doc.lignes_base.clear();
    doc.liste_identifiants.clear();
    doc.version_base = 0;
    doc.date_base.clear();
    doc.ligne_version = doc.ligne_date = document::npos;
    doc.revision = doc.revision_enregistree = doc.derniere_revision = 0;
}

// Common end of both loads. It expects an emptied document whose atoms are already read.
void charge_lignes(document& doc, liste_lignes lignes, resultat_chargement& r,
                   options_chargement options = {}) {
    r.erreur = lit_blocs(doc, lignes);
    if (r.erreur) {
        vide_base(doc);
        r.issue = resultat_chargement::etat::base_illisible;
        const erreur_lecture& e = *r.erreur;
        r.messages.push_back(impossible_de_charger(
            doc.nom_fichier_base, e.ligne == 0
                                      ? "Le fichier n'est pas une base : " + e.message
                                      : "Ligne " + std::to_string(e.ligne) + " : " + e.message));
        return;
    }
    // Resolution comes before the calculation, which follows the formation reactions through their
    // terms.
    r.termes_non_trouves = resout_composeurs(doc);
    for (const auto& t : r.termes_non_trouves)
        r.messages.push_back({"element non trouve", "attention",
                              guillemets(t.identifiant) + " dans la réaction de formation de " +
                                  guillemets(t.espece)});
    r.especes_non_calculees = calcule_grandeurs(doc);
    // One box covers all these species, while each term not found above has its own.
    if (!r.especes_non_calculees.empty()) {
        std::string liste;
        for (const auto& id : r.especes_non_calculees)
            liste += "\n" + id;
        r.messages.push_back(
            {"Masse molaire, enthalpie libre et composition n'ont pas pu être calculées pour " +
                 std::to_string(r.especes_non_calculees.size()) +
                 " espèce(s) : un terme de leur réaction de formation est inconnu ou leurs "
                 "réactions forment une boucle.",
             "attention", "Espèces non calculées :" + liste});
    }
    // The lines are moved only once parsing has succeeded, so a refused base leaves `lignes_base`
    // empty. `lignes` must not be used after this.
    doc.lignes_base = std::move(lignes);
    if (options.liste_identifiants) doc.construit_liste_identifiants();
}

} // namespace

resultat_chargement charge_document(document& doc, const std::string& chemin_atomes,
                                    const std::string& nom_fichier_base,
                                    options_chargement options) {
    resultat_chargement r;
    vide_base(doc);
    doc.nom_fichier_base = nom_fichier_base;
    namespace fs = std::filesystem;
    // With an error code, `exists` returns false on a failure instead of throwing.
    std::error_code ec;
    std::optional<message_utilisateur> refus;
    if (!fs::exists(chemin_atomes, ec)) refus = message_atomes_absents();
    // An atoms file that exists but is refused ends in the same state as a missing one; only the
    // message differs.
    if (!refus) refus = lit_atomes(doc, chemin_atomes);
    if (refus) {
        r.issue = resultat_chargement::etat::atomes_absents;
        r.messages.push_back(std::move(*refus));
        return r;
    }
    if (!fs::exists(nom_fichier_base, ec)) {
        r.issue = resultat_chargement::etat::base_absente;
        // The file is named: a mistyped argument or a moved base is seen at once. A symbolic link
        // is there to be seen in the folder: what is missing is the file it points to.
        const bool boucle = ec.value() == ELOOP;
        // `symlink_status` looks at the link itself, which is how a broken link is told from a
        // name that is not there.
        std::error_code ec_lien;
        const std::string detail =
            !fs::is_symlink(fs::symlink_status(nom_fichier_base, ec_lien)) ? " n'existe pas."
            : boucle ? " est un lien symbolique pris dans une boucle de liens."
                     : " est un lien symbolique vers un fichier qui n'existe pas.";
        r.messages.push_back({"Fichier de la base non trouvé...", "Hélas !",
                              "Le fichier « " + nom_fichier_base + " »" + detail});
        return r;
    }
    auto lignes = decode_texte(nom_fichier_base);
    if (auto* illisible = std::get_if<message_utilisateur>(&lignes)) {
        r.issue = resultat_chargement::etat::base_illisible;
        r.messages.push_back(std::move(*illisible));
        return r;
    }
    charge_lignes(doc, std::move(std::get<liste_lignes>(lignes)), r, options);
    return r;
}

// No options are passed on, so a successful load also builds `liste_identifiants`.
resultat_chargement charge_document_texte(document& doc, std::string_view texte_atomes,
                                          std::string_view octets_base) {
    resultat_chargement r;
    vide_base(doc);
    lit_atomes_texte(doc, texte_atomes);
    charge_lignes(doc, liste_lignes::decoupe(decode_octets(std::string(octets_base))), r);
    return r;
}

std::string repertoire_donnees(const std::filesystem::path& repertoire_executable) {
    // The ending slash lets callers append a file name directly.
    auto avec_barre = [](std::string rep) {
        if (rep.empty() || rep.back() != '/') rep += '/';
        return rep;
    };
    std::error_code ec;
    if (std::filesystem::exists(repertoire_executable / nom_fichier_atomes, ec))
        return avec_barre(repertoire_executable.string());
    // For an executable in /usr/bin, this is /usr/share/kelvarin.
    const auto partage = repertoire_executable.parent_path() / "share" / "kelvarin";
    if (std::filesystem::exists(partage / nom_fichier_atomes, ec))
        return avec_barre(partage.string());
    return avec_barre(repertoire_executable.string());
}

// On Linux /proc/self/exe links to the running executable; if it cannot be read, the current
// directory is used.
std::string repertoire_programme() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "./";
    return repertoire_donnees(exe.parent_path());
}

} // namespace kelvarin
