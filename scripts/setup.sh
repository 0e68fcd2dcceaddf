#!/usr/bin/env bash
# Brings a fresh Debian 12 machine to the point where both builds and all tests run:
# Debian packages, Debian's pugixml source for the Windows build, and the Wine prefix.
# Idempotent: a second run only checks.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
deps="$root/build/deps"

packages=(
  cmake make g++ clang libclang-rt-14-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev libpugixml-dev
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  wine wine64 xvfb xauth x11-apps x11-utils imagemagick libxml2-utils dpkg-dev nsis zip
  qemu-system-x86 lintian man-db file
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo=""; [ "$(id -u)" = 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# pugixml for the mingw build: Debian's own source package, fetched through a private
# source list derived from this machine's apt sources (the machine's configuration is left alone).
if [ ! -f "$deps/pugixml/src/pugixml.cpp" ]; then
  echo "setup: fetching Debian's pugixml source package"
  apt_dir="$deps/apt"
  rm -rf "$apt_dir"; mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$deps/src"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    sed -e 's/^Types:.*/Types: deb-src/' "$f" > "$apt_dir/sources.list.d/$(basename "$f")"
  done
  if [ -f /etc/apt/sources.list ]; then
    grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' > "$apt_dir/sources.list.d/main.list" || true
  fi
  apt_opts=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
            -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "APT::Sandbox::User=root")
  apt-get "${apt_opts[@]}" update -qq
  (cd "$deps/src" && apt-get "${apt_opts[@]}" source --download-only pugixml >/dev/null)
  orig=$(ls "$deps"/src/pugixml_*.orig.tar.* | head -n 1)
  rm -rf "$deps/pugixml" && mkdir -p "$deps/pugixml"
  tar -xf "$orig" -C "$deps/pugixml" --strip-components=1
  rm -rf "$apt_dir"
fi
echo "setup: ready"
