#!/usr/bin/env bash
# The table browser on 10,000 tables of 10 columns each (a quarter with a primary key, a check
# and a foreign key, another quarter with a primary key alone), on a private cluster of its own:
# bench_tables (load, refresh, a first and a later click on one table) beside psql's \dt and
# \d+ of that same table. Runs are interleaved, each program and each psql a process of its
# own, and each run clicks another table; figures are min, median and max over the runs.
# Run after a build: bench/tables.sh [number of tables] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
count=${1:-10000}
runs=${2:-5}
# shellcheck source=bench/Common.sh
. bench/Common.sh
psql_args=(-X -q -h "$CORVANE_PG_HOST" -p "$CORVANE_PG_PORT" -U "$CORVANE_PG_SU")
"$CORVANE_PG_BIN/psql" "${psql_args[@]}" -d postgres -c "CREATE DATABASE bench_tables" >/dev/null
"$CORVANE_PG_BIN/psql" "${psql_args[@]}" -d bench_tables -v ON_ERROR_STOP=1 >/dev/null <<SQL
DO \$\$
BEGIN
  FOR i IN 1..$count LOOP
    IF i % 4 = 0 THEN
      EXECUTE format('CREATE TABLE t%s (id int PRIMARY KEY, c1 text, c2 int CHECK (c2 > 0), c3 numeric(10,2), c4 varchar(20), '
                     'c5 date, c6 bool, c7 int8, c8 timestamp, c9 int REFERENCES t%s)', i, i - 1);
    ELSE
      EXECUTE format('CREATE TABLE t%s (id int %s, c1 text, c2 int, c3 numeric(10,2), c4 varchar(20), c5 date, c6 bool, '
                     'c7 int8, c8 timestamp, c9 int)', i, CASE WHEN i % 4 = 3 THEN 'PRIMARY KEY' ELSE '' END);
    END IF;
    IF i % 1000 = 0 THEN COMMIT; END IF;
  END LOOP;
END
\$\$;
VACUUM ANALYZE;
SQL
cs="Driver=PostgreSQL;Server=$CORVANE_PG_HOST;Port=$CORVANE_PG_PORT;Database=bench_tables;UID=$CORVANE_PG_SU;PWD=$PGPASSWORD"
for i in $(seq 1 "$runs"); do
  # a table with a primary key, a check and a foreign key, spread over the list
  table="t$(( (count * i / (runs + 1)) / 4 * 4 + 4 ))"
  keep env QT_QPA_PLATFORM=offscreen build/bin/bench_run tables_process build/bin/bench_tables "$cs" "$table"
  keep build/bin/bench_run -q psql_dt "$CORVANE_PG_BIN/psql" "${psql_args[@]}" -d bench_tables -c '\dt'
  keep build/bin/bench_run -q psql_d+_table "$CORVANE_PG_BIN/psql" "${psql_args[@]}" -d bench_tables -c "\\d+ $table"
done
echo "$count tables, $runs interleaved runs (tables: the browser's own times in ms; psql: its whole process, output to"
echo "/dev/null; wall_s and peak_mib per process):"
report
