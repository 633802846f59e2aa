#!/usr/bin/env bash
# Every statement the program sends goes through the statement service (app/core/Statements.h):
# no file of app/ but the service runs a statement on a connection or opens a recordset on one
# itself. The few statements the log must not show use the service's unlogged calls, which say
# so where they stand.
# Usage: statement_service.sh SOURCE_DIR
set -u
src=$1
cd "$src" || exit 2

# A connection's or recordset's own Execute (or the layer's ExecuteWithText), a recordset's
# Requery (its query sent again with no log line), and a recordset opened with a connection
# argument (an Open call with a comma after it, or continued on the next line). The
# connection's own Open(connectString) and the windows' and shell's Open() take no second argument.
hits=$(grep -rnE --include='*.cpp' --include='*.h' '(\.|->)Execute\(|ExecuteWithText\(|(\.|->)Requery\(|(\.|->)Open\(.*,|(\.|->)Open\($' app \
         | grep -v '^app/core/Statements\.cpp:')
if [ -n "$hits" ]; then
  echo "Statements sent around app/core/Statements.h (use ExecuteLogged, OpenLogged, ExecuteChange,"
  echo "or ExecuteUnlogged/OpenUnlogged with the reason beside it):"
  printf '%s\n' "$hits"
  exit 1
fi
echo "every statement of app/ goes through the statement service"
