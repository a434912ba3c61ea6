# Shared by run.sh and test.sh: package lists, installing what is missing,
# and configuring and building a build folder.

BUILD_PACKAGES=(build-essential cmake ninja-build pkg-config qtbase5-dev qtbase5-dev-tools
                qttools5-dev qttools5-dev-tools libhidapi-dev libudev-dev fonts-noto-cjk
                qttranslations5-l10n)
TEST_PACKAGES=(xvfb xauth imagemagick x11-apps clang libclang-rt-14-dev libgtest-dev
               libbenchmark-dev python3-numpy lld desktop-file-utils)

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

# install_udev_rule: lets a desktop user open the amplifier without root.
# Skipped quietly where there is no udev (containers, CI) or no way to root.
install_udev_rule() {
  local rule=resources/udev/70-harlo.rules target=/etc/udev/rules.d/70-harlo.rules
  [ -d /etc/udev/rules.d ] || return 0
  cmp -s "$rule" "$target" && return 0
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null 2>&1 || { echo "note: not installing $target (needs root)." >&2; return 0; }
    sudo=(sudo)
  fi
  echo "Installing the udev rule $target"
  "${sudo[@]}" install -m 0644 "$rule" "$target" || return 0
  if command -v udevadm >/dev/null 2>&1; then
    "${sudo[@]}" udevadm control --reload-rules 2>/dev/null || true
    "${sudo[@]}" udevadm trigger --subsystem-match=hidraw 2>/dev/null || true
  fi
}

# build_tree DIR TARGET [CMAKE ARGS...]: configure DIR with Ninja and build
# TARGET ("all" for everything).
build_tree() {
  local dir=$1 target=$2
  shift 2
  cmake -S . -B "$dir" -G Ninja "$@"
  cmake --build "$dir" -j "$JOBS" --target "$target"
}
