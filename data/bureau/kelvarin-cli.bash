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

_kelvarin_cli() {
  local cur prev words cword
  _init_completion || return

  local programme=${words[0]} sous_commande= i
  for ((i = 1; i < cword; i++)); do
    case ${words[i]} in
      -*) ;;
      *) sous_commande=${words[i]}; break ;;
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
    -o | --sortie) _filedir equ; return ;;
    --rapport) _filedir; return ;;
    --atomes) _filedir ato; return ;;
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
    _filedir dat
  else
    _filedir equ
  fi
}

complete -F _kelvarin_cli kelvarin-cli
