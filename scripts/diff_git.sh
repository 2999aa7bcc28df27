#!/bin/sh
# git's external diff command for *.equ bases: species by species instead of tagged lines.
# git calls it with: path old-file old-hex old-mode new-file new-hex new-mode.
# The program is `kelvarin-cli` from PATH unless KELVARIN_CLI names another.
chemin=$1
ancien=$2
nouveau=$5
echo "$chemin"
if [ "$ancien" = /dev/null ]; then echo "Nouvelle base"; exit 0; fi
if [ "$nouveau" = /dev/null ]; then echo "Base supprimée"; exit 0; fi
"${KELVARIN_CLI:-kelvarin-cli}" compare "$ancien" "$nouveau"
code=$?
# 1 only says that the bases differ; git takes any code but 0 for a failure of the command.
[ "$code" -le 1 ]
