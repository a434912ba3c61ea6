#!/bin/sh
# Starts the program on the X server in DISPLAY and checks that it is still
# running after a few seconds with a window on screen. Skips without X.
[ -n "$DISPLAY" ] || exit 77
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Keep the program away from the user's settings.
XDG_CONFIG_HOME=$work "$program" &
pid=$!
sleep 3
if ! kill -0 "$pid" 2>/dev/null; then
  wait "$pid"
  echo "the program exited early with status $?"
  exit 1
fi
import -window root "$work/shot.png"
kill "$pid"
wait "$pid" 2>/dev/null
# The screen is uniformly black without the window; the window itself is
# mostly black in the dark theme, so look for its structure, not brightness.
spread=$(convert "$work/shot.png" -colorspace Gray -format '%[fx:standard_deviation]' info:)
echo "screen spread: $spread"
awk -v s="$spread" 'BEGIN { exit !(s > 0.02) }' || { echo "no window on screen"; exit 1; }
