#!/usr/bin/env bash
# Installs the missing Debian packages, builds in build/ and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh

# Which amplifier to talk to; empty means the real one over USB. The
# simulator starts from the demo's tuned system (resources/demo/).
export HARLO_DEVICE="${HARLO_DEVICE-simulator:state=$PWD/resources/demo/harlo-demo.qxah}"

say "Packages"
ensure_packages "${BUILD_PACKAGES[@]}"
install_udev_rule
say "Build"
build_tree build HarloControl
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "warning: no DISPLAY is set; the program needs a desktop session to show its window." >&2
fi
say "Starting HarloControl"
exec ./build/app/HarloControl "$@"
