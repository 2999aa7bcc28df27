# Bash completion of kelvarin-cli: its sub-commands, their options, the words some options take,
# and file names elsewhere. The names come from kelvarin-cli's own --help, so that a command or
# an option added to the program is completed without touching this file.

_kelvarin_cli_sous_commandes() {
  "$1" --help 2>/dev/null |
    awk '/^Sous-commandes/ { dedans = 1; next } dedans && /^  [a-z]/ { print $1 }'
}

_kelvarin_cli_options() {
  "$1" "$2" --help 2>/dev/null | grep -oE '^ +(-[A-Za-z],)?--[A-Za-z0-9-]+' |
    tr ',' '\n' | tr -d ' '
}

# File names ending in .EXT (any file without EXT), and folders; bash-completion's _filedir when
# it is loaded, which also handles quoting and ~.
_kelvarin_cli_fichiers() {
  if declare -F _filedir >/dev/null; then
    _filedir "$@"
    return
  fi
  compopt -o filenames 2>/dev/null
  local IFS=$'\n'
  if [[ -n $1 ]]; then
    COMPREPLY=($(compgen -f -X "!*.$1" -- "$cur") $(compgen -d -- "$cur"))
  else
    COMPREPLY=($(compgen -f -- "$cur"))
  fi
}

_kelvarin_cli() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
  local programme=${COMP_WORDS[0]} sous_commande= i
  COMPREPLY=()
  for ((i = 1; i < COMP_CWORD; i++)); do
    case ${COMP_WORDS[i]} in
      -*) ;;
      *) sous_commande=${COMP_WORDS[i]}; break ;;
    esac
  done

  if [[ -z $sous_commande ]]; then
    if [[ $cur == -* ]]; then
      COMPREPLY=($(compgen -W '--help --version' -- "$cur"))
    else
      COMPREPLY=($(compgen -W "$(_kelvarin_cli_sous_commandes "$programme")" -- "$cur"))
    fi
    return
  fi

  case $prev in
    -o | --sortie)
      if [[ $sous_commande == exporte-phreeqc ]]; then
        _kelvarin_cli_fichiers dat
      else
        _kelvarin_cli_fichiers equ
      fi
      return ;;
    --rapport) _kelvarin_cli_fichiers; return ;;
    --atomes) _kelvarin_cli_fichiers ato; return ;;
    --nature) COMPREPLY=($(compgen -W 'aqueux organique solide' -- "$cur")); return ;;
    --soustype)
      COMPREPLY=($(compgen -W 'complexe acide cation_simple anion_simple molecule ion aucun' -- "$cur"))
      return ;;
    --mode | --logk | --identifiant | --synonyme | --formule | --formule-brute | --conductivite | \
      --rayon | --genre | --nom | --champ)
      return ;;
  esac

  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$(_kelvarin_cli_options "$programme" "$sous_commande")" -- "$cur"))
  elif [[ $sous_commande == phreeqc ]]; then
    _kelvarin_cli_fichiers dat
  else
    _kelvarin_cli_fichiers equ
  fi
}

complete -F _kelvarin_cli kelvarin-cli
