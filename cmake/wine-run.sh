#!/usr/bin/env bash
# Runs a Windows executable under Wine with the build's own prefix.
# KELVANE_WINEPREFIX is set by scripts/wine-env.sh; the default matches the windows preset.
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export WINEPREFIX="${KELVANE_WINEPREFIX:-$here/build/windows/wineprefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}"

# Now and then Wine fails to start a program at all: an error code within a few hundredths of a
# second and not one line printed. That says nothing about the program, and every program run
# here prints before it can fail, so such a run (and only such a run) is tried once more.
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
for attempt in 1 2; do
  wine "$@" | tee "$out"
  rc=${PIPESTATUS[0]}
  if [ "$rc" = 0 ] || [ -s "$out" ]; then exit "$rc"; fi
  echo "wine-run: Wine ended with $rc before the program printed anything (attempt $attempt)" >&2
done
exit "$rc"
