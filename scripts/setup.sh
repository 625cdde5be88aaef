#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds everything, then either opens the sample book
# ("run") or runs every test headless ("test"). Safe to run again: it installs only what
# is missing and rebuilds only what changed.
set -euo pipefail

mode=${1:-run}
here=$(cd "$(dirname "$0")/.." && pwd)
build=${VELMORA_BUILD_DIR:-$here/build}

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libsqlite3-dev
  qt6-multimedia-dev libqt6multimediawidgets6 qt6-speech-dev qt6-speech-flite-plugin
  qt6-webengine-dev
  gstreamer1.0-plugins-good gstreamer1.0-libav
  libgl-dev
  fonts-dejavu-core fonts-urw-base35
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
  python3
  clang libclang-rt-14-dev
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

jobs=$(nproc)
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$jobs"

case "$mode" in
  run)
    shift || true
    exec "$build/bin/VelmoraReader" "$@"
    ;;
  test)
    cd "$build"
    export QT_QPA_PLATFORM=offscreen
    # Web views refuse to start their sandbox as root, which is how CI runs.
    if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
    ctest -j "$jobs" --output-on-failure --timeout 300
    ;;
  *)
    echo "usage: $0 run [program-folder] | test" >&2
    exit 2
    ;;
esac
