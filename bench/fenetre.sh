#!/bin/sh
# The window's start-up and its identifier search, measured in one run on the same display:
# `kelvarin BASE` up to the first paint of its main window against a bare QMainWindow (five
# processes each, medians, through mesure_processus; target: at most 1.3 times the bare
# window), then the identifier search "_" on a base of 30,000 species (target: 100 ms).
# Uses $DISPLAY when set, else Qt's offscreen platform. Builds in Release into build-bench/.
set -eu
racine=$(cd "$(dirname "$0")/.." && pwd)
fois=${KELVARIN_FOIS:-5}
construction=$(sh "$racine/bench/construit.sh" mesure_fenetre genere_base mesure_processus)
bin="$construction/bin"
[ -n "${DISPLAY:-}" ] || export QT_QPA_PLATFORM=offscreen
mkdir -p "$construction/bases"
base="$construction/bases/30000.equ"
[ -f "$base" ] || "$bin/genere_base" 30000 "$base" >/dev/null

minimale=$("$bin/mesure_processus" "$fois" "$bin/mesure_fenetre" minimale)
kelvarin=$("$bin/mesure_processus" "$fois" "$bin/mesure_fenetre" kelvarin "$bin/base.equ")
rapport=$(awk -v a="${kelvarin%% *}" -v b="${minimale%% *}" 'BEGIN { printf "%.2f", a / b }')
echo "fenêtre minimale       $minimale"
echo "kelvarin base.equ      $kelvarin"
echo "kelvarin ÷ minimale    $rapport  (cible ≤ 1.3)"
"$bin/mesure_fenetre" polices
echo "recherche « _ », 30000 espèces : $("$bin/mesure_fenetre" recherche "$base" _)  (cible ≤ 100 ms)"
