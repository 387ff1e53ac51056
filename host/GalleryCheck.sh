#!/usr/bin/env bash
# The gallery end to end: ombrel-host --gallery under xvfb-run writes a PNG of the mode's size for
# every window its index lists, in both modes, and the index counts built and placeholder frames.
#   GalleryCheck.sh HOST ASSETS
set -euo pipefail
host=$1
assets=$2
work=$(mktemp -d /tmp/ombrel-gallery-check-XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir "$work/game"
cp -r "$assets/." "$work/game/"
export ALSOFT_DRIVERS=null
xvfb-run -a -s "-screen 0 1280x1024x24" "$host" --game-dir "$work/game" --gallery "$work/out" >"$work/log" 2>&1 || {
  cat "$work/log"
  echo "gallery failed"
  exit 1
}
index="$work/out/index.html"
grep -Eq '[0-9]+ registered frames: [1-9][0-9]* built, [0-9]+ still placeholders' "$index" || {
  echo "index lacks the frame counts"
  exit 1
}
# Width and height from a PNG's header.
size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}'; }
rows=0
for frame in $(grep -o '<tr><th>[A-Za-z0-9]*</th><td>' "$index" | sed 's/<tr><th>\([A-Za-z0-9]*\)<.*/\1/'); do
  rows=$((rows + 1))
  for mode in 800x600 1024x768; do
    picture="$work/out/$frame-$mode.png"
    [ -f "$picture" ] || { echo "missing $frame-$mode.png"; exit 1; }
    [ "$(size "$picture")" = "$mode" ] || { echo "$frame-$mode.png is $(size "$picture")"; exit 1; }
  done
done
[ "$rows" -gt 0 ] || { echo "the index shows no window"; exit 1; }
echo "gallery: $rows windows in both modes"
