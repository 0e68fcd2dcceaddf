#!/usr/bin/env bash
# Draws the main list's six images and the six button glyphs in the style of the application
# icon (teal tile, white drive, orange accent, dark outline). Each picture is described once on
# a 16-unit grid and rendered natively at every size (not scaled down from one big picture), so
# that lines stay crisp at 100 % (16 px), 125 %, 150 % and 200 % (32 px). Writes
# res/art/<name>.ico with all sizes and docs/art-preview.png. Needs ImageMagick.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
out="$root/res/art"
tmp="$(mktemp -d)"; trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"

teal='#1f7fa3'; teal_dark='#15506a'; ink='#0d3343'; orange='#ff9a1f'; white='#ffffff'
green='#2e9e5b'; grey='#9aa5ad'; red='#d2452d'
sizes=(16 20 24 32 48)

# render NAME MVG: the MVG program uses a 16 x 16 grid.
render() {
  local name="$1" mvg="$2" files=()
  for s in "${sizes[@]}"; do
    local f
    f=$(awk "BEGIN{print $s/16}")
    convert -size "${s}x${s}" xc:none -draw "scale $f,$f $mvg" "$tmp/$name-$s.png"
    files+=("$tmp/$name-$s.png")
  done
  convert "${files[@]}" "$out/$name.ico"
}

# The list's images.
render list_virtualbox "stroke $ink stroke-width 1 fill $teal roundrectangle 0.5,0.5 15.5,15.5 3,3
  fill $white stroke none polygon 8,3 13,5.5 8,8 3,5.5
  fill #d9eef5 polygon 3,6.5 7.5,9 7.5,13.5 3,11
  fill #b3dbe9 polygon 8.5,9 13,6.5 13,11 8.5,13.5"
render list_qemu "stroke $ink stroke-width 1 fill $orange roundrectangle 0.5,0.5 15.5,15.5 3,3
  stroke $white stroke-width 2 fill none polyline 4,4.5 8,8 4,11.5
  stroke none fill $white rectangle 9,11 13,13"
render header_drive "stroke $ink stroke-width 1 fill $white roundrectangle 1.5,4.5 14.5,11.5 1.5,1.5
  stroke none fill $teal rectangle 3,6 10,10 fill $orange rectangle 11.5,7 13,9"
render header_vmname "stroke $ink stroke-width 1 fill $white roundrectangle 1.5,2.5 14.5,11.5 1,1
  stroke none fill $teal rectangle 3,4 13,10 fill $ink rectangle 6,12 10,13.5 rectangle 4,13.5 12,14.5"
render drive_present "stroke $teal_dark stroke-width 1 fill $green circle 8,8 8,1.5
  stroke $white stroke-width 2 fill none polyline 4.5,8.2 7,10.7 11.5,5.5"
render drive_absent "stroke $grey stroke-width 1.5 fill #eef1f3 circle 8,8 8,1.75
  stroke $red stroke-width 2 line 5.5,5.5 10.5,10.5 line 10.5,5.5 5.5,10.5"

# The button glyphs.
render button_start "stroke $ink stroke-width 1 fill $orange stroke-linejoin round polygon 4,2 4,14 13.5,8"
render button_add "stroke $ink stroke-width 1 fill $teal
  polygon 6,1.5 10,1.5 10,6 14.5,6 14.5,10 10,10 10,14.5 6,14.5 6,10 1.5,10 1.5,6 6,6"
render button_edit "stroke $ink stroke-width 1 stroke-linejoin round fill $orange
  polygon 10.5,1.5 14.5,5.5 6,14 2,14 2,10
  fill $white polygon 2,10 6,14 2,14
  stroke $ink line 9,3 13,7"
render button_delete "stroke $ink stroke-width 1 fill $red stroke-linejoin round
  polygon 2,4.5 4.5,2 8,5.5 11.5,2 14,4.5 10.5,8 14,11.5 11.5,14 8,10.5 4.5,14 2,11.5 5.5,8"
render button_options "stroke $ink stroke-width 1 fill $teal
  polygon 7,0.8 9,0.8 9.4,3 11,3.7 12.9,2.4 14.3,3.8 13,5.7 13.7,7.3 15.2,7.6 15.2,9.4 13.7,9.7 13,11.3 14.3,13.2 12.9,14.6 11,13.3 9.4,14 9,15.2 7,15.2 6.6,14 5,13.3 3.1,14.6 1.7,13.2 3,11.3 2.3,9.7 0.8,9.4 0.8,7.6 2.3,7.3 3,5.7 1.7,3.8 3.1,2.4 5,3.7 6.6,3
  fill $white circle 8,8 8,5.5"
render button_exit "stroke $ink stroke-width 1 fill $white rectangle 1.5,1.5 9.5,14.5
  fill $teal rectangle 3,3 8,13
  fill $orange stroke-linejoin round polygon 7,6.5 11,6.5 11,4 15,8 11,12 11,9.5 7,9.5"

# A preview sheet: every picture at 16 and 32 pixels.
names=(list_virtualbox list_qemu header_drive header_vmname drive_present drive_absent
       button_start button_add button_edit button_delete button_options button_exit)
row16=(); row32=()
for n in "${names[@]}"; do row16+=("$tmp/$n-16.png"); row32+=("$tmp/$n-32.png"); done
convert \( "${row16[@]}" -background white -gravity center -extent 40x40 +append \) \
        \( "${row32[@]}" -background white -gravity center -extent 40x40 +append \) -append \
        "$root/docs/art-preview.png"
