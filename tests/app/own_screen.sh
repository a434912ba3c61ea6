#!/bin/sh
# Runs the screen check on a screen of its own (a private Xvfb) of the size
# given first, e.g. 1920x1080: the pages as a smaller desktop lays them out,
# at the desktop's usual 96 dpi (Xvfb's own default is 100, which gives a
# larger scale than users get), or at the dpi given after an @, e.g.
# 3840x2160@192 for a 4K panel at 200 %. Skips without Xvfb.
command -v Xvfb >/dev/null 2>&1 || exit 77
size=${1%@*}
dpi=96
case $1 in *@*) dpi=${1#*@} ;; esac
checks=$2
shift 2
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 "${size}x24" -dpi "$dpi" -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; rm -f "$fifo"' EXIT
read -r number <"$fifo"
[ -n "$number" ] || { echo "Xvfb did not start"; exit 1; }
DISPLAY=":$number" QT_QPA_PLATFORM=xcb "$checks" "$@"
