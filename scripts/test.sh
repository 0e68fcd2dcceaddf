#!/usr/bin/env bash
# Sets up, builds and runs every test: the portable core natively (ASan + UBSan),
# the Windows program and its tests under Wine and Xvfb, and a short fuzzing run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/setup.sh

summary=()
run_ctest() {  # name, ctest arguments...
  local name="$1"; shift
  local log="build/$name-ctest.log"
  set +e
  ctest "$@" 2>&1 | tee "$log"
  local rc=${PIPESTATUS[0]}
  set -e
  summary+=("$name: $(grep -E 'tests passed|tests failed' "$log" | tail -n 1)")
  return "$rc"
}

echo "== native build"
cmake --preset native >/dev/null
cmake --build --preset native
run_ctest native --preset native

echo "== windows build"
cmake --preset windows >/dev/null
cmake --build --preset windows
source scripts/wine-env.sh
cat > build/windows/run-wine-tests.sh <<'INNER'
set -e
source scripts/wine-env.sh
kelvane_wine_start
set +e
ctest --preset windows
rc=$?
wineserver -k
exit $rc
INNER
set +e
xvfb-run -a -s "-screen 0 1280x1024x24" bash build/windows/run-wine-tests.sh 2>&1 | tee build/windows-ctest.log
rc=${PIPESTATUS[0]}
set -e
summary+=("windows: $(grep -E 'tests passed|tests failed' build/windows-ctest.log | tail -n 1)")
[ "$rc" = 0 ] || { printf '%s\n' "${summary[@]}"; exit "$rc"; }

if [ -f fuzz/CMakeLists.txt ]; then
  echo "== fuzzing"
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz
  run_ctest fuzz --test-dir build/fuzz --output-on-failure
fi

echo "== summary"
printf '%s\n' "${summary[@]}"
