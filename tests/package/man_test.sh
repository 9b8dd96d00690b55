#!/usr/bin/env bash
# The manual pages pass `mandoc -T lint` (warnings and errors; its style notes only name the
# cross references, which it cannot find before the pages are installed), and each page names
# every command of its program and every option of the commands' usage lines, so that an option
# added to a program without its page fails here.
# Arguments: the source folder, the folder of the built command-line programs.
set -euo pipefail
src=$1
tools=$2
fail=0

for page in "$src"/docs/man/*.1; do
  if ! out=$(mandoc -T lint -W warning "$page" 2>&1) || [ -n "$out" ]; then
    echo "mandoc -T lint: $page"
    echo "$out"
    fail=1
  fi
done

# The option names of the usage line of `PROGRAM WORDS... --help`.
options_of() { "$@" --help | sed -n '1s/^usage: //p' | tr -d '[]' | tr ' ' '\n' |
               grep -E -- '^--?[a-z]' | sort -u; }
# The entries of the list of `PROGRAM WORDS... --help`.
entries_of() { "$@" --help | sed -n 's/^  \([a-z][a-z0-9-]*\).*/\1/p'; }

check() {  # PAGE MACRO WORD: the page holds ".Cm WORD" or "Fl WORD" (with the dashes escaped)
  local page=$1 macro=$2 word=$3 pattern
  # mdoc writes a leading option dash as "\-" after "Fl" (".Fl \-todo"), a single one bare.
  if [ "$macro" = Fl ]; then
    local name=${word#-}
    name=${name#-}
    if [[ $word == --* ]]; then pattern="Fl \\\\-${name}( |$)"; else pattern="Fl ${name}( |$)"; fi
  else
    pattern="Cm ${word}( |$)"
  fi
  if ! grep -qE -- "$pattern" "$page"; then
    echo "$(basename "$page") does not name $word"
    fail=1
  fi
}

check "$src/docs/man/lodestar.1" Fl --help
check "$src/docs/man/lodestar.1" Fl --version
check "$src/docs/man/lodestar.1" Fl --folder
for program in lodestar-dump lodestar-export lodestar-convert; do
  page=$src/docs/man/$program.1
  check "$page" Fl --help
  check "$page" Fl --version
  while read -r command; do
    check "$page" Cm "$command"
    forms=$(entries_of "$tools/$program" "$command")
    for words in "$command" $(for f in $forms; do echo "$command:$f"; done); do
      IFS=: read -ra path <<<"$words"
      [ ${#path[@]} -eq 2 ] && check "$page" Cm "${path[1]}"
      for option in $(options_of "$tools/$program" "${path[@]}"); do
        check "$page" Fl "$option"
      done
    done
  done < <(entries_of "$tools/$program")
done

[ $fail -eq 0 ] && echo "manual pages: ok"
exit $fail
