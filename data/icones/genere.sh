#!/usr/bin/env bash
# Renders kelvarin.svg into the PNG sizes of the hicolor theme (kept in the repository, so that
# building needs no SVG renderer). Run again after changing the drawing.
set -euo pipefail
cd "$(dirname "$0")"
for taille in 16 22 24 32 48 64 128 256; do
  convert -background none -density 384 kelvarin.svg -resize "${taille}x${taille}" \
    -strip "kelvarin-${taille}.png"
done
