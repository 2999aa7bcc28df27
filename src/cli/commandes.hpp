#pragma once
// Each family of kelvarin-cli commands registers itself on the application.

#include <CLI/CLI.hpp>

namespace kelvarin::cli {

/// dump BASE: the whole loaded document as JSON.
void ajoute_commande_dump(CLI::App& application);
/// formule TEXT, cherche BASE FORMULA, equilibre BASE FORMULA SPECIES...: the chemistry core.
void ajoute_commandes_chimie(CLI::App& application);

/// trie BASE -o OUT, supprime BASE IDENTIFIANT [-o OUT], reactions BASE IDENTIFIANT
/// [--logk ID=VALUE... -o OUT], modifie BASE IDENTIFIANT [options] [-o OUT] and
/// ajoute BASE --identifiant ... [-o OUT]: the commands that write a base.
void ajoute_commandes_base(CLI::App& application);

/// compare BASE AUTRE [--json]: the species that differ, exit code 0, 1 or 2 as `diff`'s;
/// importe BASE AUTRE ID... [--champ ID=CHAMP...] [-o OUT]: species and fields brought from the
/// other base.
void ajoute_commandes_comparaison(CLI::App& application);

/// verifie BASE [--json]: the findings of the check; exit code 1 when one is an "erreur".
void ajoute_commande_verifie(CLI::App& application);

/// phreeqc FICHIER.dat -o OUT [--rapport FICHIER] [--json]: a PHREEQC database converted
/// into a base, and the report of the conversion.
void ajoute_commande_phreeqc(CLI::App& application);

/// exporte-phreeqc BASE -o FICHIER.dat [--ecrase] [--json]: the base written as a PHREEQC
/// database, and the report of the export.
void ajoute_commande_exporte_phreeqc(CLI::App& application);

/// thermo BASE IDENTIFIANT [--temperature T]... [--extrapole] [--json]: the species' pairs and
/// enthalpy, and log K at each temperature asked; exit code 1 when one was refused.
void ajoute_commande_thermo(CLI::App& application);

/// extrait BASE --elements LISTE -o OUT [--garde ID]... [--sans-charge] [--json]: the sub-base
/// of the species made of the chosen elements, and what was left out.
void ajoute_commande_extrait(CLI::App& application);

} // namespace kelvarin::cli
