#!/usr/bin/env bash
# The bash completion of kelvarin-cli reads the sub-commands and options from the program's own
# French help: a change of its headings would silently leave the completion empty.
#   teste_completion.sh COMPLETION KELVARIN_CLI
set -uo pipefail  # no -e: compgen fails when it finds nothing, which is an answer
source "$1"
programme=$(realpath "$2")
export LC_ALL=C # the order of sort
dossier=$(mktemp -d)
trap 'rm -rf "$dossier"' EXIT
cd "$dossier"
touch base.equ llnl.dat notes.txt
mkdir rangement

echecs=0
propose() { # attendu, then the words typed (the last one being completed)
  local attendu=$1
  shift
  COMP_WORDS=("$programme" "$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _kelvarin_cli
  local obtenu=
  [ ${#COMPREPLY[@]} -eq 0 ] || obtenu=$(printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ')
  if [ "$obtenu" != "$attendu" ]; then
    echo "ÉCHEC : kelvarin-cli $* ⇒ « $obtenu », attendu « $attendu »" >&2
    echecs=$((echecs + 1))
  fi
}

propose "verifie " ve
propose "compare " comp
propose "--help --version " --
propose "--nature " ajoute base.equ --nat
propose "aqueux organique solide " ajoute base.equ --nature ""
propose "--sortie --soustype --synonyme " modifie base.equ 'Calcite(s)' --s
propose "base.equ rangement " trie ""
propose "base.equ rangement " trie base.equ -o ""
propose "" modifie base.equ X --logk ""
propose "exporte-phreeqc " expo
propose "llnl.dat rangement " exporte-phreeqc base.equ -o ""
exit $((echecs > 0))
