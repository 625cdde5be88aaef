#!/usr/bin/env bash
# The checked build: builds everything but the benchmarks a second time with clang under
# AddressSanitizer and UndefinedBehaviorSanitizer, in build-asan/, and runs every test
# there, the fuzz targets' runs included. Run scripts/setup.sh first: it installs clang
# and the sanitizer runtimes.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=${VELMORA_ASAN_BUILD_DIR:-$here/build-asan}
jobs=$(nproc)

CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELMORA_SANITIZE=address,undefined -DVELMORA_BUILD_BENCH=OFF
cmake --build "$build" -j "$jobs"

cd "$build"
export QT_QPA_PLATFORM=offscreen
# Web views refuse to start their sandbox as root, which is how CI runs.
if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
export ASAN_OPTIONS=detect_leaks=1:strict_init_order=1
export LSAN_OPTIONS=suppressions=$here/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The web engine's own code deletes some of its objects through a pointer to a smaller
# type (new-delete-type-mismatch, inside libQt6WebEngineCore and not in ours): the tests
# that run the real engine (and the window gallery, whose web windows run it) go without
# that one check; every other test keeps it. The gallery draws on an X display (Xvfb) with
# the real movie player: the display's OpenGL driver and the media framework's modules are
# unloaded at exit, leaving allocations the leak check can no longer name, so the gallery
# runs without the leak check; the address and undefined-behaviour checks stay on. The
# test that turns pages with the real movie player leaves the same unnamed allocations of
# the media framework and the sound server's client, and runs the same way.
engine='^WebEngineModule\.'
noleakcheck='^gallery-|^AutomaticVideoEngine\.'
ctest -j "$jobs" --output-on-failure --timeout 600 -E "$engine|$noleakcheck"
ASAN_OPTIONS=$ASAN_OPTIONS:new_delete_type_mismatch=0 ctest -j "$jobs" --output-on-failure --timeout 600 -R "$engine"
ASAN_OPTIONS=$ASAN_OPTIONS:new_delete_type_mismatch=0:detect_leaks=0 ctest -j "$jobs" --output-on-failure --timeout 600 \
  -R "$noleakcheck"
