#!/bin/sh
# Runs one case of the screen check on a 1920x1080 screen of its own (a
# private Xvfb): the output page as a smaller desktop lays it out.
# Skips without Xvfb.
command -v Xvfb >/dev/null 2>&1 || exit 77
checks=$1
shift
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; rm -f "$fifo"' EXIT
read -r number <"$fifo"
[ -n "$number" ] || { echo "Xvfb did not start"; exit 1; }
DISPLAY=":$number" QT_QPA_PLATFORM=xcb "$checks" "$@"
