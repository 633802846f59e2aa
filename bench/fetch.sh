#!/usr/bin/env bash
# 1,000,000 rows of five columns (int, text, numeric, timestamp, bool) on a private cluster of
# its own: read whole as a recordset (bench_fetch), shown in the result viewer from the SQL
# window's Execute (bench_viewer: first paint, all rows in, peak memory), and psql running the
# same query to /dev/null. Runs are interleaved, each program and each psql a process of its
# own measured by bench_run; the figures are printed as min, median and max over the runs.
#   bench/fetch.sh [runs] [rows]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
rows=${2:-1000000}
# shellcheck source=bench/Common.sh
. bench/Common.sh
psql_args=(-X -q -h "$CORVANE_PG_HOST" -p "$CORVANE_PG_PORT" -U "$CORVANE_PG_SU" -d bench_rows)
"$CORVANE_PG_BIN/psql" -X -q -h "$CORVANE_PG_HOST" -p "$CORVANE_PG_PORT" -U "$CORVANE_PG_SU" -d postgres \
    -c "CREATE DATABASE bench_rows" >/dev/null
"$CORVANE_PG_BIN/psql" "${psql_args[@]}" -v ON_ERROR_STOP=1 >/dev/null <<SQL
CREATE TABLE bench_rows AS
SELECT g AS id, 'row number ' || g AS label, (g * 1.25)::numeric(12,2) AS amount,
       timestamp '2020-01-01' + g * interval '1 minute' AS stamp, g % 2 = 0 AS flag
FROM generate_series(1, $rows) g;
VACUUM ANALYZE bench_rows;
SQL
cs="Driver=PostgreSQL;Server=$CORVANE_PG_HOST;Port=$CORVANE_PG_PORT;Database=bench_rows;UID=$CORVANE_PG_SU;PWD=$PGPASSWORD"
query="SELECT * FROM bench_rows"
for i in $(seq 1 "$runs"); do
  keep build/bin/bench_run fetch_process build/bin/bench_fetch "$cs" "$query"
  keep build/bin/bench_run -q psql "$CORVANE_PG_BIN/psql" "${psql_args[@]}" -c "$query"
  keep env QT_QPA_PLATFORM=offscreen build/bin/bench_run viewer_process build/bin/bench_viewer "$cs" "$query"
done
echo "$rows rows, $runs interleaved runs (fetch: Open to the last row read; viewer: Execute to the first paint and to"
echo "the last row in the grid; psql: its whole process, query to /dev/null; wall_s and peak_mib per process):"
report
