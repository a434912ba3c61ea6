#!/bin/sh
# Starts the program on the X server in DISPLAY and checks that it is still
# running after a few seconds with a window on screen. Skips without X.
[ -n "$DISPLAY" ] || exit 77
. "$(dirname "$0")/screen_checks.sh"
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
capture_and_stop "$work/shot.png"
require_structure "$work/shot.png" "no window on screen"
