#!/usr/bin/env bash
# Fuzzes the reader, the brute-formula parser, the solver, the number conversions, sequences
# of edits and the conversion of PHREEQC databases with libFuzzer (clang, ASan and UBSan), each
# for SECONDS seconds (default 60), one after another; naming targets runs only those.
# Usage: scripts/fuzz.sh [SECONDS [TARGET...]]   (targets: lecture formule solveur nombres editions phreeqc)
# Inputs that break a property are kept in build-fuzz/echecs/<target>/; copy them, minimised,
# to tests/data/fuzz/<target>/ so that the ordinary tests replay them.
set -euo pipefail
secondes=${1:-60}
racine=$(cd "$(dirname "$0")/.." && pwd)
cibles=(lecture formule solveur nombres editions phreeqc)
if [ "$#" -gt 1 ]; then
  cibles=("${@:2}")
  # Every target has its seed folder: a name without one is a typo, told before the long build.
  for cible in "${cibles[@]}"; do
    [ -d "$racine/fuzz/corpus/$cible" ] || { echo "Cible inconnue : $cible" >&2; exit 2; }
  done
fi
construction="$racine/build-fuzz"

if [ "$(id -u)" -eq 0 ]; then root=(); else root=(sudo); fi
bash "$racine/scripts/dependances.sh"
# clang and its runtime libraries (libFuzzer, the sanitizers), from Debian, when missing.
manquants=()
for p in clang libclang-rt-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || manquants+=("$p")
done
if [ "${#manquants[@]}" -gt 0 ]; then
  echo "Installation de ${manquants[*]}"
  "${root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${manquants[@]}"
fi

cmake -S "$racine/fuzz" -B "$construction" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$construction" -j2

bilan=()
for cible in "${cibles[@]}"; do
  travail="$construction/corpus/$cible"
  echecs="$construction/echecs/$cible"
  mkdir -p "$travail" "$echecs"
  options=(-max_len=8192 -timeout=10 -rss_limit_mb=2048
           -artifact_prefix="$echecs/" -print_final_stats=1)
  # The tags are what a base read from raw bytes, or a hostile text typed while editing, needs.
  case "$cible" in
    lecture | editions) options+=(-dict="$racine/fuzz/balises.dict") ;;
    phreeqc) options+=(-dict="$racine/fuzz/phreeqc.dict") ;;
  esac
  echo "== fuzz_$cible : $secondes s"
  journal="$construction/fuzz_$cible.log"
  : >"$journal"
  # A broken property aborts the target and leaves the input in $echecs; the run starts again
  # for the time left, so that one campaign finds every fault it can.
  fin=$(($(date +%s) + secondes))
  while reste=$((fin - $(date +%s))); [ "$reste" -gt 0 ]; do
    ASAN_OPTIONS=detect_leaks=1 "$construction/fuzz_$cible" "${options[@]}" \
      -max_total_time="$reste" "$travail" "$racine/fuzz/corpus/$cible" >>"$journal" 2>&1 || true
  done
  executions=$(grep -oE 'stat::number_of_executed_units: [0-9]+' "$journal" |
    awk '{ n += $2 } END { print n + 0 }')
  # libFuzzer also keeps inputs that merely ran slowly on a busy machine: not failures.
  nombre_echecs=$(find "$echecs" -type f ! -name 'slow-unit-*' | wc -l)
  bilan+=("fuzz_$cible : ${executions:-0} exécutions, $nombre_echecs entrée(s) en échec dans $echecs")
done

echo
printf '%s\n' "${bilan[@]}"
