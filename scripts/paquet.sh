#!/usr/bin/env bash
# Builds the Debian package of Kelvarin, build-paquet/kelvarin_VERSION_ARCH.deb, from a Release
# build of the two programs (`apt install ./build-paquet/kelvarin_*.deb` installs it).
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
bash "$racine/scripts/dependances.sh"
construction="$racine/build-paquet"
# Without the install's dependency on "all", cpack installs only what is built here: the
# programs and the man pages, not the tests nor the benchmarks.
cmake -S "$racine" -B "$construction" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELVARIN_TESTS=OFF \
  -DKELVARIN_PARTAGEES=OFF \
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
cmake --build "$construction" --target kelvarin kelvarin-cli pages_man documents_paquet
cd "$construction"
cpack -G DEB
for deb in "$construction"/kelvarin_*.deb; do
  echo "$deb"
  # Read from DEBFULLNAME and DEBEMAIL (or -DKELVARIN_MAINTENEUR) at configure: say whom it names.
  echo "Maintainer : $(dpkg-deb -f "$deb" Maintainer)"
done
