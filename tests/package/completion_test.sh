#!/usr/bin/env bash
# The bash completion offers, word by word, what the programs take: the commands of
# lodestar-dump and the forms of its view, the options of lodestar-export calendar, the words of
# a choice, folders for a DIR, files for a FILE, nothing for a date; with bash-completion loaded
# (as an installed completion runs) and without it. Arguments: the completion script, then the
# folders of the programs it runs (put first on PATH).
set -uo pipefail
script=$(realpath "$1")
shift
for dir in "$@"; do PATH=$(realpath "$dir"):$PATH; done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" && mkdir folder && touch memopad.dat
fail=0

# Each case: the words on the line (the last is the one completed) | the words offered, sorted.
cases=$(cat <<'CASES'
lodestar-dump ''|address datebook drawings find memopad pdb settings todo view
lodestar-dump d|datebook drawings
lodestar-dump -|--help --version
lodestar-dump view ''|address card day memos month todo
lodestar-dump view card 3 -|--char-width --help --settings
lodestar-export ''|calendar contacts csv memos
lodestar-export calendar memopad.dat -|--category --deleted --floating --help --no-private --todo -o
lodestar-export calendar --todo ''|folder memopad.dat
lodestar-export calendar memopad.dat ''|
lodestar-export calendar memopad.dat --category ''|
lodestar-export contacts memopad.dat --sort ''|0 1
lodestar-export csv ''|address datebook memopad todo
lodestar-export csv todo m|memopad.dat
lodestar-export memos memopad.dat --dir ''|folder
lodestar-dump drawings memopad.dat --images ''|folder
lodestar-dump datebook memopad.dat --from ''|
lodestar-convert ''|addresses datebook memos todos
lodestar-convert memos memopad.dat -o ''|folder memopad.dat
lodestar -|--folder --help --version
lodestar ''|folder memopad.dat
lodestar --folder ''|folder
CASES
)

run_cases() {  # LABEL: runs the table in this shell, with what is loaded now
  local label=$1 line words expected got
  while IFS='|' read -r line expected; do
    eval "words=($line)"
    COMP_WORDS=("${words[@]}")
    COMP_CWORD=$((${#words[@]} - 1))
    COMP_LINE="${words[*]}"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _lodestar "${words[0]}" "${words[COMP_CWORD]}" "${words[COMP_CWORD - 1]}"
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sed 's|/$||' | sort | tr '\n' ' ' | sed 's/ $//')
    if [ "$got" != "$expected" ]; then
      echo "$label: [$line] offers '$got', not '$expected'"
      fail=1
    fi
  done <<<"$cases"
}

# Without bash-completion: the script stands on its own.
(
  # shellcheck source=/dev/null
  source "$script"
  run_cases "alone"
  exit $fail
) || fail=1

# With bash-completion, as an installed completion is loaded; a time's colons stay in its word.
if [ -f /usr/share/bash-completion/bash_completion ]; then
  (
    # shellcheck source=/dev/null
    source /usr/share/bash-completion/bash_completion
    # shellcheck source=/dev/null
    source "$script"
    run_cases "with bash-completion"
    COMP_WORDS=(lodestar-dump datebook memopad.dat --now 2026-03-14T10 : 20 : 30 -)
    COMP_CWORD=9
    COMP_LINE="lodestar-dump datebook memopad.dat --now 2026-03-14T10:20:30 -"
    COMP_POINT=${#COMP_LINE}
    _lodestar
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ')
    if [ "$got" != "--from --help --now --to " ]; then
      echo "with bash-completion: a time's colons: '$got'"
      fail=1
    fi
    exit $fail
  ) || fail=1
else
  echo "bash-completion is not installed"
  fail=1
fi

# Every program is bound to the function.
(
  # shellcheck source=/dev/null
  source "$script"
  for program in lodestar lodestar-dump lodestar-export lodestar-convert; do
    complete -p "$program" | grep -q -- "-F _lodestar" || { echo "$program is not bound"; exit 1; }
  done
) || fail=1

[ $fail -eq 0 ] && echo "bash completion: ok"
exit $fail
