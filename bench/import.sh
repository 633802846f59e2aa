#!/usr/bin/env bash
# Benchmark of the text import: quoted files of 100,000 and 1,000,000 records of five columns
# imported by the program (bench_import, a process of its own: connect, create the table,
# import, exit) and by psql's \copy (a process of its own) into a fresh table of the same
# columns, on a private PostgreSQL 15 cluster. Runs alternate program and psql; each line
# gives min/median/max seconds of both and the ratio of the medians.
#   bench/import.sh [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/Stats.sh
runs=${1:-5}
bench_cluster import
work=$(mktemp -d)
trap 'rm -rf "$work"; tests/support/pg_cluster.sh cleanup "$state"' EXIT
"${psql_cmd[@]}" -d postgres -c "CREATE DATABASE bench_import"
cs="Driver=PostgreSQL;Server=$CORVANE_PG_HOST;Port=$CORVANE_PG_PORT;Database=bench_import;UID=$CORVANE_PG_SU;PWD=$CORVANE_PG_SU_PASSWORD"
export ODBCSYSINI="$CORVANE_ODBCSYSINI" CORVANE_REGISTRY_DIR="$work/registry" HOME="$work"
copy_into() {
  "${psql_cmd[@]}" -d bench_import -c "DROP TABLE IF EXISTS bench_copy" \
    -c "CREATE TABLE bench_copy (id int, label text, amount numeric(12,2), stamp timestamp, flag bool)" \
    -c "\\copy bench_copy FROM '$1' CSV"
}
for records in 100000 1000000; do
  file="$work/import_$records.csv"
  build/bin/bench_import make "$file" "$records"
  program=() peer=()
  for ((i = 0; i < runs; i++)); do
    program+=("$(timed build/bin/bench_import run "$cs" "$file")")
    peer+=("$(timed copy_into "$file")")
  done
  rows=$("${psql_cmd[@]}" -d bench_import -Atc "SELECT count(*) FROM bench_import")
  [ "$rows" = "$records" ] || { echo "the import left $rows rows of $records" >&2; exit 1; }
  pm=$(median "${program[@]}"); cm=$(median "${peer[@]}")
  awk -v n="$records" -v p="$pm" -v c="$cm" -v ps="$(stats "${program[@]}")" -v cs="$(stats "${peer[@]}")" -v r="$runs" 'BEGIN {
    printf "%d records, %d runs: import %s s (%.0f rec/s), \\copy %s s (%.0f rec/s); import at 1/%.2f of \\copy\n",
      n, r, ps, n / p, cs, n / c, p / c }'
done
