# Sourced by the benchmark scripts: each run's figures are lines "LABEL KEY VALUE" collected in
# $stats; report prints, per label and key, the minimum, median and maximum over the runs.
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
