#!/usr/bin/env bash
# Sources the bash completion as bash-completion would, with the built
# trunkwise-cli first in PATH, and asks it for completions as bash does on
# Tab: the subcommands, each subcommand's options as its help lists them,
# and nothing where a value is due.
#
#   completion_test.sh COMPLETION_FILE CLI_DIR
set -uo pipefail

completion=$1
PATH=$2:$PATH
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# shellcheck source=/dev/null
source "$completion" || { echo "FAIL: $completion does not source" >&2; exit 1; }
function=$(complete -p trunkwise-cli 2>/dev/null | sed -n 's/.*-F \([^ ]*\) .*/\1/p')
[ -n "$function" ] || { echo "FAIL: no completion registered for trunkwise-cli" >&2; exit 1; }

# completions WORD...: what Tab offers after the words, the last one the word
# under the cursor, sorted and on one line.
completions() {
    COMP_WORDS=(trunkwise-cli "$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="${COMP_WORDS[*]}"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    "$function" trunkwise-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf '%s\n' "${COMPREPLY[@]}" | sort | xargs
}

# expect OFFERED WORD...
expect() {
    local offered=$1 got
    shift
    got=$(completions "$@")
    [ "$got" = "$offered" ] || fail "after 'trunkwise-cli $*' offered '$got', expected '$offered'"
}

subcommands="bandwidth blocking busy-hour help lines table traffic version"
expect "$subcommands" ""
expect "lines" li
expect "table traffic" t
expect "--help --version" --
expect "$subcommands" help ""
expect "" help table ""
expect "" version ""
expect "" version --
expect "" nosuch --
expect "" lines --traffic ""
expect "" lines --traffic = ""
expect "--blocking" table --b
expect "bandwidth blocking busy-hour" b
expect "" bandwidth --codec ""
# An option given is not offered again; the others are.
offered=" $(completions lines --traffic 9 "") "
[[ $offered == *" --blocking "* && $offered != *" --traffic "* ]] ||
    fail "after 'trunkwise-cli lines --traffic 9 ' offered '$offered'"
expect "--csv --csv-locale --help --lines --lines-for --retry --step" table --blocking 0.01 0.05 ""
# Where a subcommand reads files, a word that is no option's or value is one;
# a repeatable option is offered again.
cd "$(mktemp -d)" || exit 1
touch calls.csv calls.csv.gz sums.csv
expect "calls.csv calls.csv.gz" busy-hour calls
expect "sums.csv" busy-hour calls.csv --json s
expect "" busy-hour --from ""
offered=" $(completions busy-hour calls.csv --match a --days all --) "
[[ $offered == *" --match "* && $offered == *" --exclude "* && $offered != *" --days "* ]] ||
    fail "after 'trunkwise-cli busy-hour calls.csv --match a --days all --' offered '$offered'"

# Whatever a subcommand's help lists, Tab offers, and the options of the
# request each subcommand answers are among them.
for subcommand in lines blocking traffic table bandwidth busy-hour; do
    listed=$(trunkwise-cli help "$subcommand" |
        sed -n '/^Options:$/,/^$/s/^  \(-., \)\{0,1\}\(--[a-z-]*\).*/\2/p' | sort | xargs)
    [ -n "$listed" ] || fail "$subcommand --help lists no options"
    expect "$listed" "$subcommand" --
done
for pair in "lines --traffic --blocking --retry" "blocking --traffic --lines --retry" \
    "traffic --lines --blocking --retry" "table --lines --blocking --step --retry --csv --csv-locale" \
    "bandwidth --lines --codec --ptime --link --srtp --explain" \
    "busy-hour --format --columns --trunk-side --shift --from --to --days --high-days \
--normal-days --blocking --retry --blocked --match --exclude --skip-bad --json --quarter-hours \
--daily --csv-locale"; do
    read -r subcommand options <<<"$pair"
    for option in $options; do
        [[ " $(completions "$subcommand" --) " == *" $option "* ]] ||
            fail "$subcommand does not offer $option"
    done
done

[ "$failures" = 0 ] || exit 1
echo "PASS: the completion offers the subcommands and their options"
