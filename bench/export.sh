#!/usr/bin/env bash
# Benchmark on the demo cluster of scripts/run: 1,000,000 rows of five columns (int, text,
# numeric, timestamp, bool) sent from the SQL window to the delimited-text exporter, beside
# psql's \copy to a CSV file and psql -A -F, to a file, with the peak memory of each.
set -euo pipefail
cd "$(dirname "$0")/.."
demo="${XDG_DATA_HOME:-$HOME/.local/share}/corvane/demo"
[ -f "$demo/port" ] || { echo "run scripts/run first" >&2; exit 1; }
port=$(cat "$demo/port"); user=corvane_demo
export PGPASSWORD=$(cat "$demo/password")
psql -h 127.0.0.1 -p "$port" -U "$user" -d corvane_demo -qc "
  CREATE TABLE IF NOT EXISTS bench_rows AS
  SELECT g AS id, 'row number ' || g AS label, (g * 1.25)::numeric(12,2) AS amount,
         timestamp '2020-01-01' + g * interval '1 minute' AS stamp, g % 2 = 0 AS flag
  FROM generate_series(1, 1000000) g;"
psql -h 127.0.0.1 -p "$port" -U "$user" -d corvane_demo -qc "VACUUM ANALYZE bench_rows"
export ODBCSYSINI="$demo/odbc"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# A registry of the benchmark's own, with the exporter registered in it.
export CORVANE_REGISTRY_DIR="$out/registry"
build/bin/corvane-regsvr /s "$PWD/build/lib/libPlainor.so"
cs="Driver=PostgreSQL;Server=127.0.0.1;Port=$port;Database=corvane_demo;UID=$user;PWD=$PGPASSWORD"
psql_args=(-X -q -h 127.0.0.1 -p "$port" -U "$user" -d corvane_demo)
for i in 1 2 3; do
  QT_QPA_PLATFORM=offscreen build/bin/bench_export "$cs" "SELECT * FROM bench_rows" "$out" "${psql_args[@]}"
done
