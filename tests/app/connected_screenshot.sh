#!/bin/sh
# Starts the program against the simulated amplifier on the X server in
# DISPLAY, waits until it reports the link up and the device read, and
# captures the screen. Fails when the capture is blank or shows no top bar
# with a connected link button. Skips without X. The picture is kept in the
# working directory (the build tree) as connected_window.png.
[ -n "$DISPLAY" ] || exit 77
. "$(dirname "$0")/screen_checks.sh"
program=$1
shot=$(pwd)/connected_window.png
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
XDG_CONFIG_HOME=$work HARLO_DEVICE=simulator LANG=C.UTF-8 "$program" >"$work/log" 2>&1 &
pid=$!
i=0
until grep -q "read-all finished, unit 1" "$work/log"; do
  i=$((i + 1))
  if [ $i -gt 300 ] || ! kill -0 "$pid" 2>/dev/null; then
    cat "$work/log"
    echo "the program did not report a connected device"
    exit 1
  fi
  sleep 0.1
done
# Let the loading veil fade away.
sleep 1.5
capture_and_stop "$shot"
require_structure "$shot" "the capture is blank"

# The top bar: the first 80 rows hold the logo, the buttons and the link
# button, so they are far from uniform...
spread=$(convert "$shot" -crop 100%x80+0+0 +repage -colorspace Gray -format '%[fx:standard_deviation]' info:)
echo "top bar spread: $spread"
awk -v s="$spread" 'BEGIN { exit !(s > 0.05) }' || { echo "no top bar on screen"; exit 1; }
# ...and the link button shows its connected (teal) face.
teal=$(convert "$shot" -crop 100%x80+0+0 +repage -fuzz 12% -fill black +opaque "#10a8b8" \
       -fill white +opaque black -colorspace Gray -format '%[fx:mean]' info:)
echo "connected button share: $teal"
awk -v t="$teal" 'BEGIN { exit !(t > 0.001) }' || { echo "the link button does not show a connection"; exit 1; }
