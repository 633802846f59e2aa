#!/usr/bin/env bash
# Benchmark of the database migration: a SQLite table of 100,000 rows (integer key, text,
# double, timestamp, boolean, memo) migrated by bench_migration (a process of its own: connect,
# open the source, walk the wizard, run, exit) into a fresh database of a private PostgreSQL 15
# cluster; beside it, the same rows as CSV imported by the text import (bench_import) and by
# psql's \copy, each a process of its own, into a table of the same columns. Runs alternate
# the three; the output gives min/median/max seconds of each and the ratios of the medians.
#   bench/migration.sh [runs] [rows]
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/Stats.sh
runs=${1:-5}
n=${2:-100000}
bench_cluster migration
work=$(mktemp -d)
trap 'rm -rf "$work"; tests/support/pg_cluster.sh cleanup "$state"' EXIT
sqlite3 "$work/source.db" "
  CREATE TABLE bench_rows (id INTEGER PRIMARY KEY, label VARCHAR(40), amount DOUBLE, stamp TIMESTAMP, flag BOOLEAN, note TEXT);
  WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < $n)
  INSERT INTO bench_rows SELECT n, 'row number ' || n, n * 1.25, datetime('2020-01-01', '+' || n || ' minutes'), n % 2,
    'a note with an apostrophe '' for row ' || n FROM g;"
sqlite3 -csv "$work/source.db" "SELECT * FROM bench_rows" > "$work/rows.csv"
export ODBCSYSINI="$CORVANE_ODBCSYSINI" ODBCINI="$work/odbc.ini" CORVANE_REGISTRY_DIR="$work/registry" HOME="$work"
printf '[bench_sqlite]\nDriver=SQLite3\nDatabase=%s\n\n' "$work/source.db" > "$ODBCINI"
connect() { echo "Driver=PostgreSQL;Server=$CORVANE_PG_HOST;Port=$CORVANE_PG_PORT;Database=$1;UID=$CORVANE_PG_SU;PWD=$CORVANE_PG_SU_PASSWORD"; }
columns="id int4 PRIMARY KEY, label varchar(40), amount float8, stamp timestamp, flag int2, note text"
fresh() { "${psql_cmd[@]}" -d postgres -c "DROP DATABASE IF EXISTS $1" -c "CREATE DATABASE $1"; }
copy_into() { "${psql_cmd[@]}" -d bench_copy -c "TRUNCATE bench_rows" -c "\\copy bench_rows FROM '$work/rows.csv' WITH (FORMAT csv)"; }
fresh bench_import; fresh bench_copy
"${psql_cmd[@]}" -d bench_import -c "CREATE TABLE bench_rows ($columns)"
"${psql_cmd[@]}" -d bench_copy -c "CREATE TABLE bench_rows ($columns)"
migration=() import=() copy=()
for ((i = 0; i < runs; i++)); do
  fresh bench_migration
  migration+=("$(timed build/bin/bench_migration "$(connect bench_migration)" bench_sqlite bench_rows)")
  "${psql_cmd[@]}" -d bench_import -c "TRUNCATE bench_rows"
  import+=("$(timed build/bin/bench_import into "$(connect bench_import)" "$work/rows.csv" bench_rows id label amount stamp flag note)")
  copy+=("$(timed copy_into)")
done
for db in bench_migration bench_import bench_copy; do
  got=$("${psql_cmd[@]}" -d "$db" -Atc "SELECT count(*) FROM bench_rows")
  [ "$got" = "$n" ] || { echo "$db holds $got rows of $n" >&2; exit 1; }
done
mm=$(median "${migration[@]}"); im=$(median "${import[@]}"); cm=$(median "${copy[@]}")
echo "$n rows, $runs runs, min/median/max seconds:"
echo "  migration $(stats "${migration[@]}")   import $(stats "${import[@]}")   \\copy $(stats "${copy[@]}")"
awk -v m="$mm" -v i="$im" -v c="$cm" 'BEGIN { printf "  migration at %.2f x the import'"'"'s time, %.2f x \\copy'"'"'s; import at %.2f x \\copy'"'"'s\n", m / i, m / c, i / c }'
