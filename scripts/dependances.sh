#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Kelvarin need, when missing,
# and the French locale that the number-conversion tests run under. dpkg-dev (dpkg-shlibdeps) and
# file build the Debian package and let its tests run. Qt Charts' CMake files need those of
# Qt OpenGL (libqt6opengl6-dev), which qt6-charts-dev does not bring in.
set -euo pipefail

paquets=(
  build-essential cmake ninja-build pkg-config ccache lld
  qt6-base-dev libgl-dev qt6-translations-l10n qt6-charts-dev qt6-svg-dev
  libqt6opengl6-dev
  nlohmann-json3-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  locales fonts-dejavu-core
  dpkg-dev file
)

if [ "$(id -u)" -eq 0 ]; then root=(); else root=(sudo); fi

manquants=()
for p in "${paquets[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || manquants+=("$p")
done
if [ "${#manquants[@]}" -gt 0 ]; then
  echo "Installation des paquets manquants : ${manquants[*]}"
  "${root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${manquants[@]}"
fi

if ! locale -a 2>/dev/null | grep -qiE '^fr_FR\.utf-?8$'; then
  "${root[@]}" sed -i 's/^# *fr_FR.UTF-8 UTF-8/fr_FR.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^fr_FR.UTF-8 UTF-8' /etc/locale.gen || echo 'fr_FR.UTF-8 UTF-8' | "${root[@]}" tee -a /etc/locale.gen >/dev/null
  "${root[@]}" locale-gen >/dev/null
fi
