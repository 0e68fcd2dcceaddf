#!/usr/bin/env bash
# Sourced by the scripts: the Wine prefix of the Windows build and its set-up.
kelvane_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export WINEPREFIX="${KELVANE_WINEPREFIX:-$kelvane_root/build/windows/wineprefix}"
export KELVANE_WINEPREFIX="$WINEPREFIX"
export WINEDEBUG=-all
# No Mono or Gecko install dialogs: nothing here needs them. No menu builder: it would write desktop
# entries for the prefix's file types and for every shortcut (the installer's) into this machine's home.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEARCH=win64

# Creates the prefix once (about 10 s). Must run under the same kind of display as the tests:
# a Wine process that started without any display poisons later GUI processes of the prefix.
kelvane_wine_prefix() {
  if [ ! -f "$WINEPREFIX/.kelvane-ready" ]; then
    mkdir -p "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1 || true
    # Unmanaged windows: without it every hide/destroy costs about 2 s under a bare X server.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    wineserver -w
    touch "$WINEPREFIX/.kelvane-ready"
  fi
  # Windows records the partition it booted from at every start; Wine records none, and without
  # it the program cannot tell the system's disks and offers none. Wine's first volume stands in.
  if [ ! -f "$WINEPREFIX/.kelvane-system-partition" ]; then
    wine reg add 'HKLM\SYSTEM\Setup' /v SystemPartition /d '\Device\HarddiskVolume1' /f >/dev/null 2>&1 </dev/null
    wineserver -w
    touch "$WINEPREFIX/.kelvane-system-partition"
  fi
}

# Starts a persistent wineserver and Wine's background services with their output detached:
# otherwise the services inherit the first test's stdout and CTest waits for them forever.
kelvane_wine_start() {
  kelvane_wine_prefix
  wineserver -p
  wine cmd /c exit >/dev/null 2>&1 </dev/null || true
}
