# Helpers of the X11 screen checks; sourced by the test scripts.

# capture_and_stop FILE: captures the whole screen into FILE, then ends the
# program whose process id is in $pid.
capture_and_stop() {
  import -window root "$1"
  kill "$pid"
  wait "$pid" 2>/dev/null
}

# require_structure FILE MESSAGE: fails with MESSAGE unless the picture is far
# from uniform. An empty screen is uniformly black, and the window is mostly
# black in the dark theme, so brightness alone tells nothing.
require_structure() {
  spread=$(convert "$1" -colorspace Gray -format '%[fx:standard_deviation]' info:)
  echo "screen spread: $spread"
  awk -v s="$spread" 'BEGIN { exit !(s > 0.02) }' || { echo "$2"; exit 1; }
}
