#!/usr/bin/env bash
# Builds Kelvarin and opens it: the start-up dialog proposes the bundled demo base, base.equ.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
bash "$racine/scripts/construit.sh"
exec "$racine/build/bin/kelvarin"
