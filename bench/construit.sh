#!/bin/sh
# Builds the named measuring programs in the benchmarks' own Release build, the libraries linked
# statically as the package links them, and prints that build's folder. Used by the other
# scripts of bench/: bench/construit.sh TARGET...
set -eu
racine=$(cd "$(dirname "$0")/.." && pwd)
construction=${KELVARIN_BUILD_BENCH:-"$racine/build-bench"}
cmake -S "$racine" -B "$construction" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELVARIN_TESTS=OFF \
  -DKELVARIN_PARTAGEES=OFF >/dev/null
cmake --build "$construction" -j2 --target "$@" >&2
echo "$construction"
