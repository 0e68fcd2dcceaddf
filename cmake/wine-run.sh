#!/usr/bin/env bash
# Runs a Windows executable under Wine with the build's own prefix.
# KELVANE_WINEPREFIX is set by scripts/wine-env.sh; the default matches the windows preset.
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export WINEPREFIX="${KELVANE_WINEPREFIX:-$here/build/windows/wineprefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}"
exec wine "$@"
