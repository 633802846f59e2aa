#!/usr/bin/env bash
# Benchmark of the database migration: a SQLite table of 100,000 rows (integer key, text,
# double, timestamp, boolean, memo) migrated through the wizard's run into a private
# PostgreSQL 15 cluster (the tests' own), three times, each into a fresh database; beside it
# psql's \copy of the same rows as CSV into a table of the same columns.
set -euo pipefail
cd "$(dirname "$0")/.."
state="$PWD/build/benchenv"
export CORVANE_CLUSTER_ENV="$state/migration-cluster.env"
tests/support/pg_cluster.sh setup "$state" >/dev/null
trap 'tests/support/pg_cluster.sh cleanup "$state"' EXIT
# shellcheck disable=SC1090
. "$CORVANE_CLUSTER_ENV"
work=$(mktemp -d)
trap 'rm -rf "$work"; tests/support/pg_cluster.sh cleanup "$state"' EXIT
sqlite3 "$work/source.db" "
  CREATE TABLE bench_rows (id INTEGER PRIMARY KEY, label VARCHAR(40), amount DOUBLE, stamp TIMESTAMP, flag BOOLEAN, note TEXT);
  WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < 100000)
  INSERT INTO bench_rows SELECT n, 'row number ' || n, n * 1.25, datetime('2020-01-01', '+' || n || ' minutes'), n % 2,
    'a note with an apostrophe '' for row ' || n FROM g;"
export ODBCSYSINI="$CORVANE_ODBCSYSINI" ODBCINI="$work/odbc.ini" CORVANE_REGISTRY_DIR="$work/registry" HOME="$work"
printf '[bench_sqlite]\nDriver=SQLite3\nDatabase=%s\n\n' "$work/source.db" > "$ODBCINI"
export PGPASSWORD="$CORVANE_PG_SU_PASSWORD"
for i in 1 2 3; do
  db="bench_migration_$i"
  "$CORVANE_PG_BIN/psql" -h "$CORVANE_PG_HOST" -p "$CORVANE_PG_PORT" -U "$CORVANE_PG_SU" -d postgres -qc "CREATE DATABASE $db"
  cs="Driver=PostgreSQL;Server=$CORVANE_PG_HOST;Port=$CORVANE_PG_PORT;Database=$db;UID=$CORVANE_PG_SU;PWD=$CORVANE_PG_SU_PASSWORD"
  build/bin/bench_migration "$cs" bench_sqlite bench_rows
done
sqlite3 -csv "$work/source.db" "SELECT * FROM bench_rows" > "$work/rows.csv"
"$CORVANE_PG_BIN/psql" -h "$CORVANE_PG_HOST" -p "$CORVANE_PG_PORT" -U "$CORVANE_PG_SU" -d postgres -qc "CREATE DATABASE bench_copy"
psql_copy=("$CORVANE_PG_BIN/psql" -X -q -h "$CORVANE_PG_HOST" -p "$CORVANE_PG_PORT" -U "$CORVANE_PG_SU" -d bench_copy)
"${psql_copy[@]}" -c "CREATE TABLE bench_rows (id int4 PRIMARY KEY, label varchar(40), amount float8, stamp timestamp, flag bool, note text)"
start=$(date +%s.%N)
"${psql_copy[@]}" -c "\\copy bench_rows FROM '$work/rows.csv' WITH (FORMAT csv)"
end=$(date +%s.%N)
awk -v s="$start" -v e="$end" 'BEGIN { printf "psql \\copy: 100000 rows in %.2f s, %.0f rows/s\n", e - s, 100000 / (e - s) }'
