#!/usr/bin/env bash
# Sets up, builds and starts Kelvane under Wine. Without a display it starts a virtual one,
# waits for the main window, saves a screenshot of it in the build folder, and closes it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/setup.sh
cmake --preset windows >/dev/null
cmake --build --preset windows --target kelvane
exe="$root/build/windows/src/ui/kelvane.exe"
version=$(sed -n 's/^#define KELVANE_VERSION_TEXT "\(.*\)"$/\1/p' build/windows/generated/kelvane_version.h)
source scripts/wine-env.sh

if [ -n "${DISPLAY:-}" ]; then
  kelvane_wine_start
  exec wine "$exe"
fi

shot="$root/build/windows/kelvane-main-window.png"
cat > build/windows/run-headless.sh <<INNER
set -e
source "$root/scripts/wine-env.sh"
kelvane_wine_start
wine "$exe" &
for i in \$(seq 1 100); do
  if xwininfo -root -tree 2>/dev/null | grep -q '"Kelvane $version": ("kelvane.exe"'; then break; fi
  sleep 0.2
done
sleep 1
id=\$(xwininfo -root -tree | grep '"Kelvane $version": ("kelvane.exe"' | awk '{print \$1}' | head -n 1)
xwd -silent -id "\$id" | convert xwd:- "$shot"
wineserver -k
INNER
xvfb-run -a -s "-screen 0 1280x1024x24" bash build/windows/run-headless.sh
echo "Kelvane started under a virtual display; screenshot of its main window: $shot"
