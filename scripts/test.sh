#!/usr/bin/env bash
# Sets up, builds and runs every test: the portable core natively (ASan + UBSan),
# the Windows program and its tests under Wine and Xvfb, the Debian package of the kelvane
# command, and a short fuzzing run.
# Every stage runs even when an earlier one failed; the exit code says whether all passed.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/setup.sh || exit 1

failed=0
summary=()
stage() {  # name, log file, command...
  local name="$1" log="$2"; shift 2
  echo "== $name"
  "$@" 2>&1 | tee "$log"
  local rc=${PIPESTATUS[0]}
  local line
  line=$(grep -E 'tests passed|tests failed' "$log" | tail -n 1)
  summary+=("$name: ${line:-exit code $rc}")
  [ "$rc" = 0 ] || failed=1
  return "$rc"
}

mkdir -p build
if cmake --preset native >/dev/null && cmake --build --preset native; then
  stage native build/native-ctest.log ctest --preset native
else
  summary+=("native: build failed"); failed=1
fi

# The windows build includes the installer and the portable zip; package.sh is run too so that
# the script users build them with keeps working (the CTest run below checks and installs them).
if cmake --preset windows >/dev/null && cmake --build --preset windows && bash scripts/package.sh; then
  cat > build/windows/run-wine-tests.sh <<'INNER'
source scripts/wine-env.sh
kelvane_wine_start
ctest --preset windows
rc=$?
wineserver -k
exit $rc
INNER
  stage windows build/windows-ctest.log xvfb-run -a -s "-screen 0 1280x1024x24" bash build/windows/run-wine-tests.sh
else
  summary+=("windows: build failed"); failed=1
fi

# The Debian package of the kelvane command (package.sh builds it too): lintian, its files, manual
# page and completion, and (as root) installed, run and removed.
if cmake --preset linux >/dev/null && cmake --build --preset linux; then
  stage package build/linux-ctest.log ctest --preset linux
else
  summary+=("package: build failed"); failed=1
fi

if cmake --preset fuzz >/dev/null && cmake --build --preset fuzz; then
  stage fuzz build/fuzz-ctest.log ctest --test-dir build/fuzz --output-on-failure
else
  summary+=("fuzz: build failed"); failed=1
fi

echo "== summary"
printf '%s\n' "${summary[@]}"
# One closing line over every stage: passed = run - failed, from each CTest summary.
printf '%s\n' "${summary[@]}" | awk '
  /tests failed out of/ { for (i = 1; i <= NF; i++) { if ($i == "failed" && $(i + 1) == "out") f += $(i - 2); if ($i == "of") t += $(i + 1) } }
  /build failed|exit code/ { broken++ }
  END { printf "tests: %d passed, %d failed\n", t - f, f + broken }'
exit "$failed"
