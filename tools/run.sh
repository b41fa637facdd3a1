#!/usr/bin/env bash
# Builds the demo application and starts it. Arguments are passed to the application; the
# first is the start URI, e.g.  bash tools/run.sh 'tandrel://start?demo=mentee&theme=dark'
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TANDREL_BUILD_DIR:-$root/build}
. "$root/tools/build-lock.sh"
configure_and_build() {
  if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTANDREL_BACKEND=demo
  else
    cmake -S "$root" -B "$build" -DTANDREL_BACKEND=demo >/dev/null
  fi
  cmake --build "$build" --target tandrel
}
with_build_lock "$build" configure_and_build
exec "$build/app/tandrel" "$@"
