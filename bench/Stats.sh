# Shared by the import and migration benchmarks: a private PostgreSQL 15 cluster (the tests'
# own), wall-clock timing of one process, and min/median/max of a list of seconds.
# shellcheck shell=bash
bench_cluster() {
  state="$PWD/build/benchenv"
  export CORVANE_CLUSTER_ENV="$state/$1-cluster.env"
  tests/support/pg_cluster.sh setup "$state" >/dev/null
  # shellcheck disable=SC1090
  . "$CORVANE_CLUSTER_ENV"
  export PGPASSWORD="$CORVANE_PG_SU_PASSWORD"
  psql_cmd=("$CORVANE_PG_BIN/psql" -X -q -h "$CORVANE_PG_HOST" -p "$CORVANE_PG_PORT" -U "$CORVANE_PG_SU")
}
# Seconds the command takes, start to exit; its output goes to /dev/null, a failure stops all.
timed() {
  local s e
  s=$(date +%s.%N)
  "$@" >/dev/null || { echo "failed: $*" >&2; exit 1; }
  e=$(date +%s.%N)
  awk -v s="$s" -v e="$e" 'BEGIN { printf "%.3f\n", e - s }'
}
# "min/median/max" of the seconds given.
stats() {
  printf '%s\n' "$@" | sort -g | awk '{ a[NR] = $1 } END { m = (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2;
    printf "%.2f/%.2f/%.2f", a[1], m, a[NR] }'
}
median() { printf '%s\n' "$@" | sort -g | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
