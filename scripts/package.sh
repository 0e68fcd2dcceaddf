#!/usr/bin/env bash
# Builds, from a clean checkout, what users download: the installer (NSIS) and the portable zip in
# build/windows/package/, and the Debian package of the kelvane command in build/linux/package/,
# all named after the version in CMakeLists.txt.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/setup.sh
cmake --preset windows >/dev/null
cmake --build --preset windows --target kelvane_packages
version=$(sed -n 's/^#define KELVANE_VERSION_TEXT "\(.*\)"$/\1/p' build/windows/generated/kelvane_version.h)
echo "package: build/windows/package/Kelvane-$version-setup.exe"
echo "package: build/windows/package/Kelvane-$version-portable.zip"
cmake --preset linux >/dev/null
cmake --build --preset linux --target kelvane_deb
echo "package: build/linux/package/kelvane_${version}_amd64.deb"
