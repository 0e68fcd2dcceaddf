#!/usr/bin/env bash
# Builds the fuzz targets and runs every one of them for SECONDS (default 600) each, one after
# the other, starting from its corpora; what they find goes to their working corpora in
# build/fuzz/fuzz. The test command (scripts/test.sh) keeps its short fixed run.
#   bash scripts/fuzz.sh 3600
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
seconds="${1:-600}"
case "$seconds" in
  ''|*[!0-9]*) echo "usage: $0 [SECONDS]" >&2; exit 2 ;;
esac
bash scripts/setup.sh || exit 1
cmake --preset fuzz >/dev/null && cmake --build --preset fuzz || exit 1

failed=0
for runner in build/fuzz/fuzz/run-*.sh; do
  name="$(basename "$runner" .sh)"; name="${name#run-}"
  echo "== $name: $seconds s"
  if sh "$runner" "$seconds"; then
    echo "== $name: passed"
  else
    echo "== $name: FAILED (the crashing input is in $root as crash-*)"
    failed=1
  fi
done
exit "$failed"
