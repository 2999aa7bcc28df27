#!/bin/sh
# Whole-process measures of the load, start-up and exit included: `kelvarin-cli cherche BASE Xe`
# (a load and a search by brute formula that finds nothing: the bases hold no xenon; a deletion
# of an absent name is refused, with exit code 1) on synthetic bases of 30,000 and 300,000
# species, against the floor program that only reads the file, checks it is UTF-8 and indexes
# its lines. Builds in Release (into build-bench/), writes the bases there once, runs each
# command five times and prints the medians, the peak memory and the ratios of the targets:
# at most 3 times the floor's time, and a peak of at most 3 times the file's size.
set -eu
racine=$(cd "$(dirname "$0")/.." && pwd)
fois=${KELVARIN_FOIS:-5}
construction=$(sh "$racine/bench/construit.sh" kelvarin-cli genere_base plancher_chargement \
  mesure_processus)
bin="$construction/bin"
mkdir -p "$construction/bases"
for n in 30000 300000; do
    base="$construction/bases/$n.equ"
    [ -f "$base" ] || "$bin/genere_base" "$n" "$base" >/dev/null
done

mesure() { "$bin/mesure_processus" "$fois" "$@"; }
secondes() { echo "$1" | cut -d' ' -f1; }
kio() { echo "$1" | cut -d' ' -f3; }
rapport() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

for n in 30000 300000; do
    base="$construction/bases/$n.equ"
    octets=$(wc -c <"$base")
    plancher=$(mesure "$bin/plancher_chargement" "$base")
    charge=$(mesure "$bin/kelvarin-cli" cherche "$base" Xe)
    echo "$n espèces ($octets octets) :"
    echo "  plancher             $plancher"
    echo "  kelvarin-cli         $charge"
    echo "  temps ÷ plancher     $(rapport "$(secondes "$charge")" "$(secondes "$plancher")")  (cible ≤ 3)"
    echo "  pic ÷ taille         $(rapport "$(kio "$charge")" "$((octets / 1024))")  (cible ≤ 3)"
    eval "temps_$n=$(secondes "$charge")"
done
echo "300000 ÷ 30000 (processus entier) : $(rapport "$temps_300000" "$temps_30000")"
