/*
 * Builds the paths, literal base texts and documents that the tests start from. The text helpers
 * return pieces to be joined: a header that leaves "<Base>" open, the start of a block, a
 * composition. The joined text then goes to document_depuis, which loads it with the project's
 * real atoms file.
 */
#include "commun/fixtures.hpp"

#include "formats/decodage.hpp"

#include <gtest/gtest.h>

namespace kelvarin::test {

std::string chemin_donnees(std::string_view nom) {
    return std::string(KELVARIN_DATA_DIR) + "/" + std::string(nom);
}

std::string chemin_donnees_tests(std::string_view nom) {
    return std::string(KELVARIN_TESTS_DATA_DIR) + "/" + std::string(nom);
}

std::string dossier_donnees_tests() {
    return KELVARIN_TESTS_DATA_DIR;
}

std::string chemin_kelvarin() {
    return KELVARIN_BINAIRE;
}

std::string chemin_kelvarin_cli() {
    return KELVARIN_CLI;
}

std::string chemin_minteq() {
    return chemin_donnees_tests("minteq.equ");
}

const std::string& texte_atomes() {
    // Read on first use and kept for the whole run. If the file cannot be read the text is empty,
    // and the trouble only shows when a document is loaded.
    static const std::string texte = lit_fichier(chemin_donnees("atomes.ato")).value_or("");
    return texte;
}

std::string entete(int version, std::string_view date) {
    return "<Version>\n" + std::to_string(version) + "\n</Version>\n<Date>\n" + std::string(date) +
           "\n</Date>\n<Base>\n";
}

document document_depuis(std::string_view texte_base, resultat_chargement* resultat) {
    document doc;
    const resultat_chargement r = charge_document_texte(doc, texte_atomes(), texte_base);
    // EXPECT rather than ASSERT, since ASSERT needs a function returning void. The document is
    // therefore returned even after a fatal fault.
    EXPECT_FALSE(r.fatal()) << (r.messages.empty() ? "" : r.messages.back().detail);
    if (resultat) *resultat = r;
    return doc;
}

// t.indice counts from 1, so 1 names the first record; a resolved term must never carry 0.
reel masse_du_terme(const document& doc, const composeur& t) {
    switch (t.categorie) {
    case table_de_base:
        return doc.table_base[t.indice - 1].masse_molaire;
    case table_aqueuse:
        return doc.table_aqueux[t.indice - 1].masse_molaire;
    case table_minerale:
        return doc.table_mineraux[t.indice - 1].masse_molaire;
    case table_organique:
        return doc.table_organiques[t.indice - 1].masse_molaire;
    default:
        ADD_FAILURE() << "terme non résolu " << t.identifiant;
        return 0;
    }
}

std::string lignes(std::initializer_list<std::string_view> l) {
    std::string texte;
    for (auto ligne : l) {
        texte += ligne;
        texte += '\n';
    }
    return texte;
}

// The block is left open: the caller adds its other items and "</Element>".
std::string debut_bloc(std::string_view id, std::string_view genre) {
    return lignes({"<Element>", "<Identifiant>", id, "</Identifiant>", "<Typegenerique>", genre,
                   "</Typegenerique>"});
}

std::string composition(const termes& t) {
    std::string texte = "<Composition>\n";
    for (const auto& [coefficient, id] : t)
        texte += std::string(coefficient) + "\n" + id + "\n";
    return texte + "</Composition>\n";
}

} // namespace kelvarin::test
