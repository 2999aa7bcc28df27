#!/usr/bin/env bash
# Looks into the Debian package that cpack wrote into DOSSIER, without installing it.
#   teste_paquet.sh extrait DOSSIER VERSION   the files at their Debian paths, and the extracted
#                                             kelvarin-cli checks the extracted demo base
#   teste_paquet.sh controle DOSSIER VERSION  the control fields, the changelog and copyright
#   teste_paquet.sh lintian DOSSIER VERSION   lintian finds no error in it
set -euo pipefail
mode=$1 dossier=$2 version=$3
architecture=$(dpkg --print-architecture)
deb="$dossier/kelvarin_${version}_${architecture}.deb"
[ -f "$deb" ] || { echo "paquet absent : $deb" >&2; exit 1; }

echec() { echo "ÉCHEC : $*" >&2; exit 1; }

case $mode in
  extrait)
    racine=$(mktemp -d)
    trap 'rm -rf "$racine"' EXIT
    dpkg-deb -x "$deb" "$racine"
    for fichier in \
      usr/bin/kelvarin usr/bin/kelvarin-cli \
      usr/share/kelvarin/atomes.ato usr/share/kelvarin/base.equ \
      usr/share/applications/kelvarin.desktop usr/share/mime/packages/kelvarin-base.xml \
      usr/share/icons/hicolor/scalable/apps/kelvarin.svg \
      usr/share/icons/hicolor/16x16/apps/kelvarin.png \
      usr/share/icons/hicolor/48x48/apps/kelvarin.png \
      usr/share/icons/hicolor/256x256/apps/kelvarin.png \
      usr/share/man/man1/kelvarin.1.gz usr/share/man/man1/kelvarin-cli.1.gz \
      usr/share/bash-completion/completions/kelvarin-cli; do
      [ -f "$racine/$fichier" ] || echec "$fichier manque au paquet"
    done
    # Nothing outside /usr, and no program in the old layout's lib/kelvarin: a package made from
    # a working build (shared libraries) may hold there only the core and window libraries.
    autres=$(cd "$racine" && find . -mindepth 1 -maxdepth 1 ! -name usr)
    [ -z "$autres" ] || echec "hors de /usr : $autres"
    if [ -e "$racine/usr/lib/kelvarin" ]; then
      intrus=$(cd "$racine/usr/lib/kelvarin" && find . -mindepth 1 ! -name 'libkelvarin_*.so')
      [ -z "$intrus" ] || echec "usr/lib/kelvarin ne doit tenir que les bibliothèques : $intrus"
    fi
    # From elsewhere, the extracted program must find its atoms file in ../share/kelvarin (a
    # missing atoms file would make every species an error).
    cd /
    "$racine/usr/bin/kelvarin-cli" verifie "$racine/usr/share/kelvarin/base.equ" >/dev/null \
      || echec "kelvarin-cli verifie refuse la base de démonstration du paquet"
    "$racine/usr/bin/kelvarin-cli" --version | grep -qx "kelvarin-cli $version (construit le .*)" \
      || echec "kelvarin-cli --version"
    gzip -dc "$racine/usr/share/man/man1/kelvarin-cli.1.gz" | grep -q '^\.TH KELVARIN-CLI 1' \
      || echec "page de manuel de kelvarin-cli"
    ;;
  controle)
    controle=$(dpkg-deb -I "$deb")
    champ() { printf '%s\n' "$controle" | sed -n "s/^ $1: //p"; }
    [ "$(champ Package)" = kelvarin ] || echec "Package : $(champ Package)"
    [ "$(champ Version)" = "$version" ] || echec "Version : $(champ Version)"
    [ "$(champ Architecture)" = "$architecture" ] || echec "Architecture : $(champ Architecture)"
    [ "$(champ Section)" = science ] || echec "Section : $(champ Section)"
    [ "$(champ Recommends)" = qt6-translations-l10n ] || echec "Recommends : $(champ Recommends)"
    [ -n "$(champ Maintainer)" ] || echec "Maintainer vide"
    depends=$(champ Depends)
    # Computed by dpkg-shlibdeps: the Qt runtime and the C and C++ libraries, no development
    # package.
    noms=$(printf '%s\n' "$depends" | tr ',|' '\n\n' | sed 's/^ *//; s/ .*//')
    for paquet in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6charts6 libqt6svg6; do
      grep -qxF "$paquet" <<<"$noms" || echec "Depends sans $paquet : $depends"
    done
    [[ $depends != *-dev* ]] || echec "Depends cite un paquet de développement : $depends"
    [ -n "$(champ Description)" ] || echec "Description absente"
    # The address must be one mail could reach: a bare host (localhost) is a placeholder.
    [[ $(champ Maintainer) =~ ^[^\<]+\ \<[^@\>]+@[^.\>]+\.[^\>]+\>$ ]] \
      || echec "Maintainer : $(champ Maintainer)"
    # The long description adds to the synopsis, it does not repeat it.
    description=$(printf '%s\n' "$controle" | sed -n '/^ Description: /,/^ [A-Z][A-Za-z-]*: /p')
    synopsis=$(champ Description)
    suite=$(printf '%s\n' "$description" | sed -n '2p' | sed 's/^  //')
    [ "$suite" != "$synopsis" ] || echec "description longue qui répète le résumé : $synopsis"
    racine=$(mktemp -d)
    trap 'rm -rf "$racine"' EXIT
    dpkg-deb -x "$deb" "$racine"
    doc="$racine/usr/share/doc/kelvarin"
    [ -f "$doc/copyright" ] || echec "usr/share/doc/kelvarin/copyright manque au paquet"
    [ -f "$doc/changelog.gz" ] || echec "usr/share/doc/kelvarin/changelog.gz manque au paquet"
    # The changelog's last entry is this version, by the package's Maintainer, in the form dpkg
    # reads.
    gzip -dc "$doc/changelog.gz" >"$racine/changelog"
    [ "$(dpkg-parsechangelog -l "$racine/changelog" -S Version)" = "$version" ] \
      || echec "changelog : version $(dpkg-parsechangelog -l "$racine/changelog" -S Version)"
    [ "$(dpkg-parsechangelog -l "$racine/changelog" -S Maintainer)" = "$(champ Maintainer)" ] \
      || echec "changelog : $(dpkg-parsechangelog -l "$racine/changelog" -S Maintainer)"
    ;;
  lintian)
    # Errors only: the package made from a working build holds the shared libraries, for which
    # cpack adds an ldconfig call lintian warns about; the shipped package has none.
    lintian --fail-on error "$deb" || echec "lintian trouve des erreurs"
    ;;
  *)
    echo "usage : $0 extrait|controle|lintian DOSSIER VERSION" >&2
    exit 2
    ;;
esac
