#!/usr/bin/env bash
# Installs a built tree the README's way into a temporary DESTDIR, over a
# prefix that already holds other programs' files, and checks what arrives:
# the program (stripped, no run path), the udev rule, the menu entry, its
# icon and AppStream entry, the manual page and the demo's state under the
# prefix and nothing else; the entry passes desktop-file-validate and the
# AppStream entry appstreamcli. cpack's Debian package holds the same files
# under /usr with its copyright and changelog, passes lintian, depends on the
# runtime packages and has udev apply the rule on install and removal; making
# it leaves the install's manifest alone. The installed program starts from /
# against the simulator, prints no diagnostic line unless QT_LOGGING_RULES
# asks for them, and quits on SIGTERM. The uninstall leaves the prefix as it
# was. scripts/run.sh's udev step is checked against a fake udev.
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

# A prefix as other programs left it: a file in bin/, an empty menu folder
# and an icon theme folder. The uninstall must leave exactly this.
root=$stage/root$prefix
mkdir -p "$root/bin" "$root/share/applications" "$root/share/icons/hicolor"
echo '#!/bin/sh' >"$root/bin/other-program"
chmod 755 "$root/bin/other-program"
# Every folder and file with its mode, and every file's content.
snapshot() {
  (cd "$stage/root" && find . -printf '%y %m %p\n' | LC_ALL=C sort &&
     find . -type f -exec md5sum {} + | LC_ALL=C sort)
}
files_below() { (cd "$stage/root" && find . ! -type d | sed "s|^\./${prefix#/}/||" | LC_ALL=C sort); }
before=$(snapshot)
others=$(files_below)

DESTDIR=$stage/root cmake --install "$build" --strip >/dev/null
entry=$root/share/applications/harlo-control.desktop
metainfo=$root/share/metainfo/harlo-control.metainfo.xml

expected="bin/HarloControl
lib/udev/rules.d/70-harlo.rules
share/applications/harlo-control.desktop
share/harlo-control/harlo-demo.qxah
share/icons/hicolor/256x256/apps/harlo-control.png
share/icons/hicolor/48x48/apps/harlo-control.png
share/man/man1/HarloControl.1.gz
share/metainfo/harlo-control.metainfo.xml"
installed=$(LC_ALL=C comm -13 <(echo "$others") <(files_below))
if [ "$installed" != "$expected" ]; then
  problem "the installed files differ from the expected ones (< expected, > installed):"
  diff <(echo "$expected") <(echo "$installed") >&2 || true
fi

[ -x "$root/bin/HarloControl" ] || problem "bin/HarloControl is not an executable"
# A run path into the build tree would make the installed program depend on it.
if readelf -d "$root/bin/HarloControl" 2>/dev/null | grep -E 'R(UN)?PATH'; then
  problem "bin/HarloControl carries a run path"
fi
if readelf -SW "$root/bin/HarloControl" 2>/dev/null | grep -E '\] \.(symtab|debug_)'; then
  problem "bin/HarloControl is installed with its symbols or debug information"
fi
cmp -s resources/udev/70-harlo.rules "$root/lib/udev/rules.d/70-harlo.rules" ||
  problem "the installed udev rule differs from resources/udev/70-harlo.rules"
cmp -s resources/demo/harlo-demo.qxah "$root/share/harlo-control/harlo-demo.qxah" ||
  problem "the installed demo state differs from resources/demo/harlo-demo.qxah"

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

# The AppStream entry, offline; --strict counts its warnings and hints too.
if [ -f "$metainfo" ]; then
  if ! remarks=$(appstreamcli validate --no-net --strict "$metainfo" 2>&1); then
    problem "appstreamcli refuses the AppStream entry: $remarks"
  fi
  grep -q '<launchable type="desktop-id">harlo-control.desktop</launchable>' "$metainfo" ||
    problem "the AppStream entry does not launch harlo-control.desktop"
fi

# A udevadm that only notes its calls, for the package's scripts and run.sh.
mkdir "$stage/fake-bin"
printf '#!/bin/sh\necho "$*" >>"%s"\n' "$stage/udevadm.log" >"$stage/fake-bin/udevadm"
chmod 755 "$stage/fake-bin/udevadm"

# The Debian package, made as the README says: the same files under /usr and
# the package's documents, depending on what the program links and loads.
# cpack installs through the same build folder: the install's manifest, the
# uninstall's only record, must stay as it was.
manifest=$build/install_manifest.txt
cp "$manifest" "$stage/manifest.txt"
if (cd "$build" && cpack -G DEB -B "$stage/pkg") >"$stage/cpack.txt" 2>&1; then
  cmp -s "$manifest" "$stage/manifest.txt" || problem "making the package rewrote $manifest"
  deb=$(ls "$stage"/pkg/*.deb)
  packed=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $NF }' | sed 's|^\./usr/||' | LC_ALL=C sort)
  packed_expected=$(printf '%s\nshare/doc/harlo-control/changelog.gz\nshare/doc/harlo-control/copyright\n' "$expected" |
                    LC_ALL=C sort)
  if [ "$packed" != "$packed_expected" ]; then
    problem "the package's files differ from the expected ones under /usr (< expected, > packed):"
    diff <(echo "$packed_expected") <(echo "$packed") >&2 || true
  fi
  depends=$(dpkg-deb -f "$deb" Depends)
  for p in libqt5widgets5 libhidapi-hidraw0 libudev1 fonts-noto-cjk qttranslations5-l10n; do
    [[ ", $depends," == *", $p "* || ", $depends," == *", $p,"* ]] || problem "the package does not depend on $p"
  done

  # Errors and warnings fail; lintian's own note about root is no finding.
  started=$SECONDS
  lint_failed=0
  lint=$(lintian --fail-on error,warning "$deb" 2>&1) || lint_failed=1
  lint=$(grep -v '^running with root privileges' <<<"$lint" || true)
  echo "install check: lintian took $((SECONDS - started)) s"
  if [ "$lint_failed" -ne 0 ] || [ -n "$lint" ]; then
    problem "lintian finds fault with the package:${lint:+$'\n'$lint}"
  fi

  # udev reloads its rules and replays the hidraw devices after install and
  # after removal.
  dpkg-deb -e "$deb" "$stage/control"
  for run in "postinst configure" "postrm remove"; do
    : >"$stage/udevadm.log"
    script=$stage/control/${run%% *}
    if [ ! -x "$script" ]; then
      problem "the package has no executable ${run%% *}"
      continue
    fi
    PATH="$stage/fake-bin:$PATH" "$script" "${run#* }" || problem "'${run}' failed"
    calls=$(cat "$stage/udevadm.log")
    [ "$calls" = $'control --reload-rules\ntrigger --subsystem-match=hidraw --action=change' ] ||
      problem "'$run' does not reload udev's rules and replay the hidraw devices (it ran: ${calls:-nothing})"
  done
else
  problem "cpack could not make the package:"
  cat "$stage/cpack.txt" >&2
fi

# start_and_quit NAME FRAMES ENV...: starts the installed program from /,
# away from the source and build trees, against the simulator; once the
# simulator has received FRAMES frames, SIGTERM. Its stderr goes to
# $stage/NAME.txt and the simulator's log to $stage/NAME.log; sets $frames
# to the frames received before the quit.
start_and_quit() {
  local name=$1 want=$2 log=$stage/$1.log out=$stage/$1.txt status=0
  shift 2
  (cd / && exec env -u QT_LOGGING_RULES XDG_CONFIG_HOME="$stage/config" XDG_RUNTIME_DIR="$stage" \
     QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" HARLO_DEVICE="simulator:log=$log" \
     QT_MESSAGE_PATTERN='%{type} %{category}: %{message}' "$@" \
     "$root/bin/HarloControl" >"$out" 2>&1) &
  pid=$!
  frames=0
  for _ in $(seq 600); do
    frames=$(grep -c '^rx ' "$log" 2>/dev/null || true)
    frames=${frames:-0}
    [ "$frames" -ge "$want" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  [ "$frames" -ge "$want" ] || problem "$name: the installed program did not reach the simulator ($frames of $want frames)"
  kill -TERM "$pid" 2>/dev/null || true
  for _ in $(seq 300); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    problem "$name: the installed program did not quit within 30 s of SIGTERM"
    kill -KILL "$pid" 2>/dev/null || true
  fi
  wait "$pid" 2>/dev/null || status=$?
  pid=
  [ "$status" -eq 0 ] || problem "$name: the installed program ended with status $status"
}

# The README's rule shows the diagnostic lines, under the program's own
# category, from the version read at the link's start to the quit.
if [ -x "$root/bin/HarloControl" ]; then
  start_and_quit diagnostics 12 QT_LOGGING_RULES=harlo.debug=true
  for line in '排序后的下标: 0 (0, 1, 2, 3, 4, 5, 6, 7, 8, 9)' 'Read_MCU_Version---------- 1' \
              '[RevMCU_VERSION] "KVRS-CV1.00" 1' 'quit signal 15' '[reg screen] 0' 'CloseUSB'; do
    grep -qF "debug harlo: $line" "$stage/diagnostics.txt" ||
      problem "with QT_LOGGING_RULES=harlo.debug=true the program does not print '$line'"
  done
  seen=$frames
  # Without the rule, the same run prints no diagnostic line at all, while a
  # warning a user must see (here a bad simulator option) still shows.
  start_and_quit quiet "$seen" HARLO_DEVICE="simulator:log=$stage/quiet.log,nosuchoption"
  if grep -E '^debug ' "$stage/quiet.txt" >&2; then
    problem "without QT_LOGGING_RULES the program prints diagnostic lines (above)"
  fi
  grep -qF 'warning default: HARLO_DEVICE: unknown simulator option "nosuchoption"' "$stage/quiet.txt" ||
    problem "the warning about a bad simulator option is missing"
  [ "$problems" -eq 0 ] || sed 's/^/  program: /' "$stage/quiet.txt" >&2
fi

# The uninstall as the README says, with the install's DESTDIR: the prefix as
# it was before the install, empty folders and the other program's files too.
if ! DESTDIR=$stage/root cmake --build "$build" --target uninstall >"$stage/uninstall.txt" 2>&1; then
  problem "the uninstall failed:"
  cat "$stage/uninstall.txt" >&2
fi
after=$(snapshot)
if [ "$after" != "$before" ]; then
  problem "the uninstall does not leave the prefix as it was (< before the install, > after the uninstall):"
  diff <(echo "$before") <(echo "$after") >&2 || true
fi

# scripts/run.sh's udev step against a fake udev: the rule under its own name
# in the runtime folder, udev told; never where a rule is installed; one
# line for every outcome.
udev=$stage/udev
mkdir -p "$udev/run" "$udev/installed"
: >"$stage/udevadm.log"
udev_step() {
  (source scripts/lib.sh
   UDEV_RUNTIME_DIR=$udev/$1
   UDEV_RULE_DIRS=("$udev/installed")
   PATH="$stage/fake-bin:$PATH"
   install_udev_rule) >"$stage/udev.txt" 2>&1
  [ "$(wc -l <"$stage/udev.txt")" -eq 1 ] || problem "run.sh's udev step says more or less than one line: $(cat "$stage/udev.txt")"
}
udev_step run
placed=$udev/run/rules.d/70-harlo-run.rules
cmp -s resources/udev/70-harlo.rules "$placed" || problem "run.sh's udev step does not place the rule in $udev/run/rules.d"
grep -q "udev rule: $placed, until the next boot" "$stage/udev.txt" || problem "run.sh's udev step does not say where the rule went"
[ "$(cat "$stage/udevadm.log")" = $'control --reload-rules\ntrigger --subsystem-match=hidraw --action=change' ] ||
  problem "run.sh's udev step does not reload udev's rules and replay the hidraw devices"
rm -f "$placed"
cp resources/udev/70-harlo.rules "$udev/installed/70-harlo.rules"
udev_step run
[ ! -e "$placed" ] || problem "run.sh's udev step places its rule beside an installed one"
grep -q "skipped, $udev/installed/70-harlo.rules is installed" "$stage/udev.txt" ||
  problem "run.sh's udev step does not say it skipped for the installed rule"
udev_step none
grep -q "skipped, udev is not running here" "$stage/udev.txt" ||
  problem "run.sh's udev step does not say it skipped where udev is not running"

if [ "$problems" -ne 0 ]; then
  echo "install check: $problems problem(s)" >&2
  exit 1
fi
echo "install check: the $prefix tree, its uninstall, the menu and AppStream entries, the package, the installed program and run.sh's udev step are right."
