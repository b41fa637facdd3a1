#!/usr/bin/env bash
# Takes a picture of the demo application: builds the screenshot tool if needed, then renders
# a start URI at a window size into a PNG under a virtual X server.
#   bash tools/screenshot.sh 'tandrel://start?demo=mentee&theme=dark' 400x800 mentee-dark.png
set -euo pipefail
if [ $# -lt 3 ]; then
  echo "usage: $0 START_URI WIDTHxHEIGHT OUTPUT.png [--settle MS]" >&2
  exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TANDREL_BUILD_DIR:-$root/build}
uri=$1 size=$2 output=$3
shift 3
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DTANDREL_BACKEND=demo >/dev/null
fi
cmake --build "$build" --target tandrel_screenshot >/dev/null
case "$output" in /*) ;; *) output="$PWD/$output" ;; esac
exec xvfb-run -a -s "-screen 0 2560x1600x24" \
  "$build/tools/screenshot/tandrel_screenshot" "$uri" "$output" --size "$size" "$@"
