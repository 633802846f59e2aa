#!/usr/bin/env bash
# Each platform layer is one shared object of the build, used by every other: a symbol of a
# layer is defined in exactly one file, and the libraries depend on each other without a loop.
# The program, the registration tool and every shared object are read (tests are not shipped).
# Usage: one_copy.sh SOURCE_DIR BUILD_DIR
set -u
src=$1
build=$2
fail=0

definers() {   # the files of the build that define the symbol (demangled, prefix match)
  local sym=$1 f
  for f in "$build"/lib/*.so "$build"/bin/corvane "$build"/bin/corvane-regsvr; do
    [ -f "$f" ] || continue
    case "$f" in *.so) opt=-DC ;; *) opt=-C ;; esac
    if nm $opt --defined-only "$f" 2>/dev/null | grep -F -q " T $sym"; then echo "$f"; fi
  done
}

for sym in 'ado::Connection::Open(' 'platform::registry::Key::' 'platform::Error::' 'ui::MsgBox(' 'forms::Load(' 'shell::Start(' \
           'catalog::OpenAccessFile(' 'report::ReportFile::Load(' 'spreadsheet::OpenWorkbook(' \
           'ExporterSupport::frmStatus::' 'ExporterSupport::OutputFile::' 'ExporterSupport::ReadPluginSetting('; do
  files=$(definers "$sym")
  n=$(printf '%s' "$files" | grep -c . || true)
  if [ "$n" -ne 1 ]; then
    echo "'$sym' is defined in $n files:"; printf '  %s\n' $files
    fail=1
  fi
done

# The target graph as CMake sees it, from a fresh configure of the same sources.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
if cmake -S "$src" -B "$tmp/b" -G Ninja --graphviz="$tmp/g.dot" >"$tmp/log" 2>&1; then
  # edges "nodeA" -> "nodeB" between the project's own targets, to tsort, which names a loop
  sed -n 's/^ *"\(node[0-9]*\)" -> "\(node[0-9]*\)".*/\1 \2/p' "$tmp/g.dot" >"$tmp/edges"
  if ! tsort "$tmp/edges" >/dev/null 2>"$tmp/loop"; then
    echo "The libraries link in a loop:"; cat "$tmp/loop"
    fail=1
  fi
else
  echo "configure failed:"; tail -20 "$tmp/log"
  fail=1
fi
[ $fail -eq 0 ] && echo "one copy of each layer; no loop"
exit $fail
