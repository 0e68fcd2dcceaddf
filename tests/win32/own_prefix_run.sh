#!/usr/bin/env bash
# Runs a Windows test under Wine in a prefix of its own, on an X display of its own that is large
# enough for windows laid out at large scalings or text sizes (a 2560 x 1600 screen, as a
# high-density monitor has): own_prefix_run.sh NAME LOGPIXELS program [arguments]. The prefix
# (the build's prefix with "-NAME") is made once, under that kind of display, with the screen
# scaling LOGPIXELS (96 is 100 %); its wineserver lives only as long as the test, so whatever a
# test changes in the session (the system's fonts, say) goes with it. Listing the tests uses
# the build's usual prefix.
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
wine_run="$here/../../cmake/wine-run.sh"
name="$1"
log_pixels="$2"
shift 2
case " $* " in
  *" --gtest_list_tests "*) exec "$wine_run" "$@" ;;
esac
if [ -z "${KELVANE_OWN_DISPLAY:-}" ]; then
  export KELVANE_OWN_DISPLAY=1
  exec xvfb-run -a -s "-screen 0 2560x1600x24" "$0" "$name" "$log_pixels" "$@"
fi

base="${KELVANE_WINEPREFIX:-$here/../../build/windows/wineprefix}"
export WINEPREFIX="$base-$name"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}"
export WINEARCH=win64
if [ ! -f "$WINEPREFIX/.kelvane-ready" ]; then
  mkdir -p "$WINEPREFIX"
  wineboot -i >/dev/null 2>&1 </dev/null || true
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 </dev/null
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$log_pixels" /f >/dev/null 2>&1 </dev/null
  wineserver -w
  touch "$WINEPREFIX/.kelvane-ready"
fi
# Wine's background services must not hold the test's output open (see scripts/wine-env.sh).
wineserver -p
wine cmd /c exit >/dev/null 2>&1 </dev/null || true
wine "$@"
rc=$?
wineserver -k
exit "$rc"
