#!/usr/bin/env bash
# Benchmark on the demo cluster of scripts/run: the text import of 100,000 quoted records of
# five columns beside psql's \copy of the same file, three runs.
set -euo pipefail
cd "$(dirname "$0")/.."
demo="${XDG_DATA_HOME:-$HOME/.local/share}/corvane/demo"
[ -f "$demo/port" ] || { echo "run scripts/run first" >&2; exit 1; }
port=$(cat "$demo/port"); user=corvane_demo
export PGPASSWORD=$(cat "$demo/password")
export ODBCSYSINI="$demo/odbc"
cs="Driver=PostgreSQL;Server=127.0.0.1;Port=$port;Database=corvane_demo;UID=$user;PWD=$PGPASSWORD"
for i in 1 2 3; do
  build/bin/bench_import "$cs" 100000 -- -X -q -h 127.0.0.1 -p "$port" -U "$user" -d corvane_demo
done
