#!/usr/bin/env bash
# A private PostgreSQL 15 cluster for one test run, with a superuser and a plain user that
# log on by password, and an odbcinst.ini that registers the driver as "PostgreSQL".
#   pg_cluster.sh setup STATE_DIR     starts it and writes STATE_DIR/cluster-<ctest pid>.env
#   pg_cluster.sh cleanup STATE_DIR   stops it and removes its files
# Each ctest run has a cluster of its own (the file is named after the run's process), so two
# runs in one build folder leave each other alone. CORVANE_CLUSTER_ENV names the file instead.
set -euo pipefail
action=$1
state=$2
mkdir -p "$state"
envfile="${CORVANE_CLUSTER_ENV:-$state/cluster-$PPID.env}"

pgbin=$(ls -d /usr/lib/postgresql/15/bin 2>/dev/null || dirname "$(command -v pg_ctl)")

as_pg() {
  # initdb and pg_ctl refuse to run as root
  if [ "$(id -u)" = 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

cleanup() {
  [ -f "$envfile" ] || exit 0
  # shellcheck disable=SC1090
  . "$envfile"
  as_pg "$pgbin/pg_ctl" -D "$CORVANE_PG_BASE/data" -m immediate -w stop >/dev/null 2>&1 || true
  rm -rf "$CORVANE_PG_BASE"
  rm -f "$envfile"
}

setup() {
  [ -f "$envfile" ] && cleanup
  base=$(mktemp -d /tmp/corvane-pg.XXXXXX)
  chmod 755 "$base"
  mkdir -p "$base/sock" "$base/odbc"
  [ "$(id -u)" = 0 ] && chown postgres: "$base" "$base/sock"
  su_name=corvane_su
  su_pass='Su-secret.15'
  user_name=corvane_user
  user_pass='User-secret.15'
  printf '%s\n' "$su_pass" > "$base/pwfile"
  [ "$(id -u)" = 0 ] && chown postgres: "$base/pwfile"
  as_pg "$pgbin/initdb" -D "$base/data" -U "$su_name" --pwfile="$base/pwfile" \
      --auth=scram-sha-256 -E UTF8 --locale=C.UTF-8 >"$base/initdb.log" 2>&1
  rm -f "$base/pwfile"
  started=
  for _ in $(seq 1 20); do
    port=$(( 55000 + RANDOM % 1000 ))
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && continue
    cat >> "$base/data/postgresql.conf" <<CONF
port = $port
listen_addresses = '127.0.0.1'
unix_socket_directories = '$base/sock'
max_connections = 300
fsync = off
synchronous_commit = off
full_page_writes = off
CONF
    if as_pg "$pgbin/pg_ctl" -D "$base/data" -l "$base/server.log" -w -t 60 start >/dev/null 2>&1; then
      started=1; break
    fi
  done
  [ -n "$started" ] || { echo "could not start the test cluster" >&2; cat "$base/server.log" >&2 || true; exit 1; }
  PGPASSWORD="$su_pass" "$pgbin/psql" -h 127.0.0.1 -p "$port" -U "$su_name" -d postgres -qAt -v ON_ERROR_STOP=1 \
      -c "CREATE ROLE $user_name LOGIN PASSWORD '$user_pass' CREATEDB" >/dev/null
  driver=$(ls /usr/lib/*/odbc/psqlodbcw.so /usr/lib/odbc/psqlodbcw.so 2>/dev/null | head -n1 || true)
  [ -n "$driver" ] || { echo "psqlodbcw.so not found" >&2; exit 1; }
  sqlite_driver=$(ls /usr/lib/*/odbc/libsqlite3odbc.so 2>/dev/null | head -n1 || true)
  {
    printf '[PostgreSQL]\nDescription=PostgreSQL ODBC driver\nDriver=%s\nSetup=\nFileUsage=1\n\n' "$driver"
    [ -n "$sqlite_driver" ] && printf '[SQLite3]\nDescription=SQLite3 ODBC driver\nDriver=%s\nFileUsage=1\n\n' "$sqlite_driver"
    printf '[ODBC]\nTrace=No\n'
  } > "$base/odbc/odbcinst.ini"
  cat > "$envfile" <<ENV
CORVANE_PG_BASE='$base'
CORVANE_PG_BIN='$pgbin'
CORVANE_PG_HOST='127.0.0.1'
CORVANE_PG_PORT='$port'
CORVANE_PG_SU='$su_name'
CORVANE_PG_SU_PASSWORD='$su_pass'
CORVANE_PG_USER='$user_name'
CORVANE_PG_USER_PASSWORD='$user_pass'
CORVANE_ODBCSYSINI='$base/odbc'
ENV
  echo "test cluster on port $port"
}

case "$action" in
  setup) setup ;;
  cleanup) cleanup ;;
  *) echo "usage: $0 setup|cleanup STATE_DIR" >&2; exit 2 ;;
esac
