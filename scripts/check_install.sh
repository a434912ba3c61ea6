#!/usr/bin/env bash
# Installs a built tree into a temporary DESTDIR and checks what arrives: the
# program, the udev rule, the menu entry and its icon under the configured
# prefix and nothing else (no tests, benchmarks or tools); the entry passes
# desktop-file-validate and names what was installed; cpack's Debian package
# holds the same files under /usr and depends on the runtime packages; the
# installed program starts from / against the simulator and quits on SIGTERM.
#   scripts/check_install.sh build-asan
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:?usage: $0 <build folder>}
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
[ -n "$prefix" ] || { echo "error: no install prefix in $build/CMakeCache.txt" >&2; exit 1; }
stage=$(mktemp -d)
pid=
cleanup() {
  [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
  rm -rf "$stage"
}
trap cleanup EXIT

problems=0
problem() {
  echo "install check: $*" >&2
  problems=$((problems + 1))
}

DESTDIR=$stage/root cmake --install "$build" >/dev/null
root=$stage/root$prefix
entry=$root/share/applications/harlo-control.desktop

expected="bin/HarloControl
lib/udev/rules.d/70-harlo.rules
share/applications/harlo-control.desktop
share/icons/hicolor/256x256/apps/harlo-control.png
share/icons/hicolor/48x48/apps/harlo-control.png"
installed=$(cd "$stage/root" && find . ! -type d | sed "s|^\./${prefix#/}/||" | LC_ALL=C sort)
if [ "$installed" != "$expected" ]; then
  problem "the installed files differ from the expected ones (< expected, > installed):"
  diff <(echo "$expected") <(echo "$installed") >&2 || true
fi

[ -x "$root/bin/HarloControl" ] || problem "bin/HarloControl is not an executable"
# A run path into the build tree would make the installed program depend on it.
if readelf -d "$root/bin/HarloControl" 2>/dev/null | grep -E 'R(UN)?PATH'; then
  problem "bin/HarloControl carries a run path"
fi
cmp -s resources/udev/70-harlo.rules "$root/lib/udev/rules.d/70-harlo.rules" ||
  problem "the installed udev rule differs from resources/udev/70-harlo.rules"

# The menu entry: valid, and naming the installed program and icon.
if [ -f "$entry" ]; then
  # It exits 0 on errors it calls "fatal in the future": any remark counts.
  if ! remarks=$(desktop-file-validate "$entry" 2>&1) || [ -n "$remarks" ]; then
    problem "desktop-file-validate refuses the menu entry${remarks:+: $remarks}"
  fi
  key() { sed -n "s/^$1=//p" "$entry" | head -n 1; }
  for k in Name Exec Icon Categories; do
    [ -n "$(key "$k")" ] || problem "the menu entry has no $k"
  done
  exec_name=$(key Exec | cut -d' ' -f1)
  [ "$exec_name" = HarloControl ] || problem "the menu entry starts '$exec_name', not the installed HarloControl"
  icon=$(key Icon)
  for size in 48 256; do
    png=$root/share/icons/hicolor/${size}x$size/apps/$icon.png
    if [ ! -f "$png" ]; then
      problem "no ${size}x$size icon named '$icon'"
      continue
    fi
    # Width and height are the big-endian words at bytes 16 and 20 of a PNG.
    read -r w h < <(od -An -tu1 -j16 -N8 "$png" |
                    awk '{ print $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }')
    [ "$w $h" = "$size $size" ] || problem "the ${size}x$size icon is ${w}x$h"
  done
fi

# The Debian package: the same files under /usr, depending on what the
# program links and loads.
if cpack -G DEB -B "$stage/pkg" --config "$build/CPackConfig.cmake" >"$stage/cpack.txt" 2>&1; then
  deb=$(ls "$stage"/pkg/*.deb)
  packed=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $NF }' | sed 's|^\./usr/||' | LC_ALL=C sort)
  if [ "$packed" != "$expected" ]; then
    problem "the package's files differ from the expected ones under /usr (< expected, > packed):"
    diff <(echo "$expected") <(echo "$packed") >&2 || true
  fi
  depends=$(dpkg-deb -f "$deb" Depends)
  for p in libqt5widgets5 libhidapi-hidraw0 libudev1 fonts-noto-cjk qttranslations5-l10n; do
    [[ ", $depends," == *", $p "* || ", $depends," == *", $p,"* ]] || problem "the package does not depend on $p"
  done
else
  problem "cpack could not make the package:"
  cat "$stage/cpack.txt" >&2
fi

# From /, away from the source and build trees, the program must find
# everything it loads: it starts, connects to the simulator and quits.
if [ -x "$root/bin/HarloControl" ]; then
  log=$stage/sim.log
  (cd / && exec env XDG_CONFIG_HOME="$stage/config" XDG_RUNTIME_DIR="$stage" \
     QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" HARLO_DEVICE="simulator:log=$log" \
     "$root/bin/HarloControl" >"$stage/out.txt" 2>&1) &
  pid=$!
  for _ in $(seq 600); do
    grep -q '^rx ' "$log" 2>/dev/null && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if ! grep -q '^rx ' "$log" 2>/dev/null; then
    problem "the installed program did not reach the simulator"
  fi
  kill -TERM "$pid" 2>/dev/null || true
  for _ in $(seq 300); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    problem "the installed program did not quit within 30 s of SIGTERM"
    kill -KILL "$pid" 2>/dev/null || true
  fi
  status=0
  wait "$pid" 2>/dev/null || status=$?
  pid=
  [ "$status" -eq 0 ] || problem "the installed program ended with status $status"
  [ "$problems" -eq 0 ] || sed 's/^/  program: /' "$stage/out.txt" >&2
fi

if [ "$problems" -ne 0 ]; then
  echo "install check: $problems problem(s)" >&2
  exit 1
fi
echo "install check: the $prefix tree, the menu entry, the package and the installed program are right."
