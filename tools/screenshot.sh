#!/usr/bin/env bash
# Takes a picture of the demo application: builds the screenshot tool if needed, then renders
# a start URI at a window size into a PNG under a virtual X server.
#   bash tools/screenshot.sh 'tandrel://start?demo=mentee&theme=dark' 400x800 mentee-dark.png
# Or one section of the component gallery (tools/gallery/sections/<Name>Section.qml):
#   bash tools/screenshot.sh --gallery Frame 1280x860 frame.png --theme dark
# --keys presses keys once the window has settled, to show focus rings or open a menu:
#   bash tools/screenshot.sh 'tandrel://start/login' 1024x768 login-focus.png --keys Tab,Tab
set -euo pipefail
usage() {
  echo "usage: $0 START_URI WIDTHxHEIGHT OUTPUT.png [--settle MS] [--theme light|dark] [--keys K,K]" >&2
  echo "       $0 --gallery NAME WIDTHxHEIGHT OUTPUT.png [--settle MS] [--theme light|dark] [--keys K,K]" >&2
  exit 2
}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TANDREL_BUILD_DIR:-$root/build}
target=()
if [ "${1:-}" = "--gallery" ]; then
  [ $# -ge 4 ] || usage
  target=(--gallery "$2")
  shift 2
else
  [ $# -ge 3 ] || usage
  target=("$1")
  shift 1
fi
size=$1 output=$2
shift 2
. "$root/tools/build-lock.sh"
configure_and_build() {
  if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DTANDREL_BACKEND=demo >/dev/null
  fi
  cmake --build "$build" --target tandrel_screenshot >/dev/null
}
with_build_lock "$build" configure_and_build
case "$output" in /*) ;; *) output="$PWD/$output" ;; esac
# A tall screen: a gallery picture grows to the height of its section.
exec xvfb-run -a -s "-screen 0 2560x6000x24" \
  "$build/tools/screenshot/tandrel_screenshot" "${target[@]}" "$output" --size "$size" "$@"
