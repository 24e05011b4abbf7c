#!/usr/bin/env bash
# The busy hour of one generated Asterisk log (write_asterisk_log), side by
# side in one run: trunkwise-cli reading it to its report, with and without a
# --match rule, and SQLite importing the same file into a database on disk
# and summing it by quarter hour with the query below, which clips each
# answered row to the quarter hours it spans, as the README's query does, but
# merges no Dial fork. Prints the processor seconds (user + system) and the
# peak memory of each, from GNU time. Needs sqlite3 and time
# (tools/install-missing.sh sqlite3 time); the log and the database go to a
# temporary folder, about 0.3 GB and 0.4 GB for each million rows.
#
#   bench/busy_hour_vs_sqlite.sh [ROWS [BUILD]]    1000000 rows, build/
set -euo pipefail

rows=${1:-1000000}
build=${2:-build}
cli=$build/cli/trunkwise-cli
writer=$build/bench/write_asterisk_log
for program in "$cli" "$writer"; do
    [[ -x $program ]] || { echo "no $program: build with -DTRUNKWISE_BUILD_BENCHMARKS=ON" >&2; exit 2; }
done
for tool in sqlite3 /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$writer" "$rows" >"$work/Master.csv"
echo "log: $(wc -l <"$work/Master.csv") rows, $(du -m "$work/Master.csv" | cut -f1) MB"

cat >"$work/sums.sql" <<'SQL'
CREATE TABLE cdr(accountcode, src, dst, dcontext, clid, channel, dstchannel, lastapp,
                 lastdata, start, answer, "end", duration INTEGER, billsec INTEGER,
                 disposition, amaflags, uniqueid, userfield, peeraccount, linkedid, sequence);
.import --csv Master.csv cdr
WITH RECURSIVE pieces(at, until) AS (
    SELECT unixepoch(start), unixepoch(start) + duration FROM cdr
    WHERE duration > 0 AND disposition <> 'CONGESTION'
    UNION ALL
    SELECT (at / 900 + 1) * 900, until FROM pieces WHERE (at / 900 + 1) * 900 < until
)
SELECT COUNT(*), SUM(seconds) FROM (
    SELECT at / 900 AS quarter, SUM(MIN(until, (at / 900 + 1) * 900) - at) AS seconds
    FROM pieces GROUP BY 1);
SQL

# measure NAME COMMAND...: the command's processor seconds and peak memory.
measure() {
    local name=$1
    shift
    /usr/bin/time -f "%U %S %M" -o "$work/time" "$@" >/dev/null
    read -r user system kilobytes <"$work/time"
    awk -v name="$name" -v user="$user" -v sys="$system" -v kb="$kilobytes" \
        'BEGIN { printf "%-22s %8.2f s %8d MB\n", name, user + sys, kb / 1024 }'
}

printf '%-22s %10s %11s\n' "" "processor" "peak memory"
export LC_ALL=C
measure "trunkwise-cli" "$cli" busy-hour "$work/Master.csv"
measure "trunkwise-cli --match" "$cli" busy-hour "$work/Master.csv" --match 'channel=^SIP/carrier'
(cd "$work" && measure "sqlite3" sqlite3 calls.db <sums.sql)
