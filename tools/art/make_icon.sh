#!/usr/bin/env bash
# Draws the application icon (a drive with a start arrow on a rounded tile) at 256 px and
# writes res/kelvane.ico with every size Windows asks for. Needs ImageMagick.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
tmp="$(mktemp -d)"; trap 'rm -rf "$tmp"' EXIT
convert -size 256x256 xc:none \
  \( -size 240x240 gradient:'#2b8fb3-#15506a' \) -geometry +8+8 -compose over -composite \
  \( -size 256x256 xc:none -fill white -draw 'roundrectangle 8,8 247,247 44,44' \) \
  -compose dst-in -composite -compose over \
  -fill '#e8eef2' -stroke '#0d3343' -strokewidth 6 -draw 'roundrectangle 58,92 170,200 14,14' \
  -fill '#b8c4cc' -draw 'rectangle 170,116 206,176' \
  -fill '#0d3343' -stroke none -draw 'rectangle 182,128 192,138' -draw 'rectangle 182,154 192,164' \
  -fill '#ff9a1f' -stroke '#0d3343' -strokewidth 5 -draw 'polygon 88,116 88,176 140,146' \
  "$tmp/icon256.png"
for s in 16 24 32 48 64 128; do convert "$tmp/icon256.png" -filter Lanczos -resize ${s}x${s} "$tmp/icon$s.png"; done
convert "$tmp"/icon16.png "$tmp"/icon24.png "$tmp"/icon32.png "$tmp"/icon48.png "$tmp"/icon64.png \
  "$tmp"/icon128.png "$tmp"/icon256.png "$root/res/kelvane.ico"
cp "$tmp/icon256.png" "$root/docs/icon.png"
