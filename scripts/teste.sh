#!/usr/bin/env bash
# Builds Kelvarin and runs every test (core, command line and dialogs) through CTest.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
bash "$racine/scripts/construit.sh"
cd "$racine/build"
ctest --output-on-failure --parallel 2 --timeout 600
