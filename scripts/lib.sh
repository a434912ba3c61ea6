# Shared by run.sh and test.sh: package lists, installing what is missing,
# and configuring and building a build folder.

BUILD_PACKAGES=(build-essential cmake ninja-build pkg-config qtbase5-dev qtbase5-dev-tools
                qttools5-dev qttools5-dev-tools libhidapi-dev libudev-dev fonts-noto-cjk
                qttranslations5-l10n)
TEST_PACKAGES=(xvfb xauth imagemagick x11-apps clang libclang-rt-14-dev libgtest-dev
               libbenchmark-dev python3-numpy lld desktop-file-utils lintian appstream)

JOBS=$(nproc 2>/dev/null || echo 2)

say() { printf '\n== %s\n' "$*"; }

# ensure_packages PKG...: apt-get installs those not installed yet.
ensure_packages() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -eq 0 ]; then
    echo "All ${#@} packages present."
    return 0
  fi
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "error: these Debian packages are missing: ${missing[*]}" >&2
      echo "error: installing them needs root; run this script as root, or install sudo." >&2
      exit 1
    fi
    sudo=(sudo)
  fi
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# install_udev_rule: lets a desktop user open the amplifier without root
# until the next boot. The rule goes to udev's runtime folder under a name of
# its own, so no copy outlives the boot or hides the rule that the package or
# `cmake --install` puts in place; where such a rule is installed the step is
# skipped. Every outcome is one line.
UDEV_RUNTIME_DIR=/run/udev
UDEV_RULE_DIRS=(/etc/udev/rules.d /usr/local/lib/udev/rules.d /usr/lib/udev/rules.d /lib/udev/rules.d)
RUN_UDEV_RULE=70-harlo-run.rules
install_udev_rule() {
  local rule=resources/udev/70-harlo.rules target=$UDEV_RUNTIME_DIR/rules.d/$RUN_UDEV_RULE dir
  if [ ! -d "$UDEV_RUNTIME_DIR" ] || ! command -v udevadm >/dev/null 2>&1; then
    echo "udev rule: skipped, udev is not running here (no $UDEV_RUNTIME_DIR); the amplifier needs root."
    return 0
  fi
  for dir in "${UDEV_RULE_DIRS[@]}"; do
    if [ -f "$dir/70-harlo.rules" ]; then
      echo "udev rule: skipped, $dir/70-harlo.rules is installed."
      return 0
    fi
  done
  if cmp -s "$rule" "$target"; then
    echo "udev rule: $target, until the next boot."
    return 0
  fi
  local sudo=()
  if [ "$(id -u)" -ne 0 ] && [ ! -w "$UDEV_RUNTIME_DIR" ]; then
    command -v sudo >/dev/null 2>&1 || { echo "udev rule: skipped, placing $target needs root."; return 0; }
    sudo=(sudo)
  fi
  if ! "${sudo[@]}" install -D -m 0644 "$rule" "$target" 2>/dev/null; then
    echo "udev rule: skipped, $target could not be written."
    return 0
  fi
  echo "udev rule: $target, until the next boot."
  "${sudo[@]}" udevadm control --reload-rules 2>/dev/null || true
  "${sudo[@]}" udevadm trigger --subsystem-match=hidraw --action=change 2>/dev/null || true
}

# build_tree DIR TARGET [CMAKE ARGS...]: configure DIR with Ninja and build
# TARGET ("all" for everything).
build_tree() {
  local dir=$1 target=$2
  shift 2
  cmake -S . -B "$dir" -G Ninja "$@"
  cmake --build "$dir" -j "$JOBS" --target "$target"
}
