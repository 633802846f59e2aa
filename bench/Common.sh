# Sourced by the benchmark scripts from the top of the tree: a private cluster of the run's own
# (removed at exit), and the runs' figures, lines "LABEL KEY VALUE" collected in $stats, which
# report prints as the minimum, median and maximum per label and key.
state=$(mktemp -d /tmp/corvane-bench.XXXXXX)
export CORVANE_CLUSTER_ENV="$state/cluster.env"
trap 'tests/support/pg_cluster.sh cleanup "$state" >/dev/null 2>&1 || true; rm -rf "$state"' EXIT
tests/support/pg_cluster.sh setup "$state" >/dev/null
# shellcheck disable=SC1090
. "$CORVANE_CLUSTER_ENV"
export PGPASSWORD="$CORVANE_PG_SU_PASSWORD"
export ODBCSYSINI="$CORVANE_ODBCSYSINI"
stats=$(mktemp /tmp/corvane-bench-stats.XXXXXX)
# Runs a command, echoes its output and keeps the lines of figures it printed.
keep() { "$@" | tee -a "$stats" | grep -v -E '^[^ ]+ [a-z_]+ [0-9.]+$' || true; }
report() {
  awk 'NF == 3 && $3 ~ /^[0-9.]+$/ { k = $1 " " $2; v[k] = v[k] " " $3; if (!(k in seen)) { seen[k] = 1; order[++n] = k } }
       END {
         printf "%-34s %10s %10s %10s  runs\n", "figure", "min", "median", "max"
         for (i = 1; i <= n; ++i) {
           k = order[i]; m = split(substr(v[k], 2), a, " ")
           for (x = 1; x <= m; ++x) for (y = x + 1; y <= m; ++y) if (a[y] + 0 < a[x] + 0) { t = a[x]; a[x] = a[y]; a[y] = t }
           med = (m % 2) ? a[(m + 1) / 2] : (a[m / 2] + a[m / 2 + 1]) / 2
           printf "%-34s %10s %10s %10s  %d\n", k, a[1], med, a[m], m
         }
       }' "$stats"
  rm -f "$stats"
}
