#!/bin/sh
# Whole-process measures of the load, start-up and exit included: `kelvarin-cli cherche BASE Xe`
# (a load and a search by brute formula that finds nothing: the bases hold no xenon; a deletion
# of an absent name is refused, with exit code 1) on synthetic bases of 30,000 and 300,000
# species, against the floor program that only reads the file, checks it is UTF-8 and indexes
# its lines; and `kelvarin-cli compare` of two bases of 300,000 species that differ in 1 % of
# their log K, against loading the two one after the other. Builds in Release (into
# build-bench/), writes the bases there once, runs each command five times and prints the
# medians, the peak memory and the ratios of the targets, on 1, 2 and 4 cores and on all of
# them (`taskset`; the load shares its work between the cores it may run on):
#   300,000 species: at most 2.5 times the floor's time; a peak of at most 3 times the file;
#   compare: at most the time of the two loads; 300,000 ÷ 30,000: at most 12.
# KELVARIN_COEURS="1 4" narrows the core counts, KELVARIN_FOIS the runs of each command.
set -eu
racine=$(cd "$(dirname "$0")/.." && pwd)
fois=${KELVARIN_FOIS:-5}
tous=$(nproc)
coeurs=${KELVARIN_COEURS:-"1 2 4 $tous"}
construction=$(sh "$racine/bench/construit.sh" kelvarin-cli genere_base plancher_chargement \
  mesure_processus)
bin="$construction/bin"
bases="$construction/bases"
mkdir -p "$bases"
for n in 30000 300000; do
    [ -f "$bases/$n.equ" ] || "$bin/genere_base" "$n" "$bases/$n.equ" >/dev/null
done
# The 25 °C log K of one species in a hundred written otherwise ("3.2" becomes "3.21").
autre="$bases/300000-1pc.equ"
[ -f "$autre" ] || awk '
    changer && $0 ~ /^-?[0-9]/ { print $0 "1"; changer = 0; next }
    { changer = 0; print }
    $0 == "<Log K>" && ++listes % 100 == 0 { changer = 1 }' "$bases/300000.equ" >"$autre"

secondes() { echo "$1" | cut -d' ' -f1; }
kio() { echo "$1" | cut -d' ' -f3; }
rapport() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
somme() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a + b }'; }
echo "Machine : $tous cœurs ; médianes de $fois exécutions"
for c in $coeurs; do
    [ "$c" -le "$tous" ] || continue
    mesure() { taskset -c "0-$((c - 1))" "$bin/mesure_processus" "$@"; }
    echo "Sur $c cœur(s) :"
    for n in 30000 300000; do
        base="$bases/$n.equ"
        octets=$(wc -c <"$base")
        plancher=$(mesure "$fois" "$bin/plancher_chargement" "$base")
        charge=$(mesure "$fois" "$bin/kelvarin-cli" cherche "$base" Xe)
        echo "  $n espèces ($octets octets) :"
        echo "    plancher             $plancher"
        echo "    kelvarin-cli         $charge"
        echo "    temps ÷ plancher     $(rapport "$(secondes "$charge")" "$(secondes "$plancher")")  (cible ≤ 2.5)"
        echo "    pic ÷ taille         $(rapport "$(kio "$charge")" "$((octets / 1024))")  (cible ≤ 3)"
        eval "temps_$n=$(secondes "$charge")"
    done
    echo "  300000 ÷ 30000       $(rapport "$temps_300000" "$temps_30000")  (cible ≤ 12)"
    autre_charge=$(mesure "$fois" "$bin/kelvarin-cli" cherche "$autre" Xe)
    compare=$(mesure -c 1 "$fois" "$bin/kelvarin-cli" compare "$bases/300000.equ" "$autre" 2>/dev/null)
    deux=$(somme "$temps_300000" "$(secondes "$autre_charge")")
    echo "  compare 300000       $compare"
    echo "  compare ÷ deux chargements ($deux s)  $(rapport "$(secondes "$compare")" "$deux")  (cible ≤ 1)"
done
