#!/usr/bin/env bash
# Builds and runs every test: the normal build, a hosted build of the application, the
# ASan+UBSan build of the whole suite, and each libFuzzer target for a short bounded time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
fuzz_seconds=${TANDREL_FUZZ_SECONDS:-20}
# TANDREL_DROP_BUILDS=1 removes each build directory once its stage has passed (for
# machines with little disk; CI sets it).
drop_builds=${TANDREL_DROP_BUILDS:-0}
drop() { [ "$drop_builds" = 1 ] && rm -rf "$1" || true; }

echo "== build and test"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$root/build" -j "$jobs"
ctest --test-dir "$root/build" --output-on-failure -j "$jobs"
drop "$root/build"

echo "== hosted build of the application (no demo backend inside)"
cmake -S "$root" -B "$root/build-hosted" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTANDREL_BACKEND=hosted >/dev/null
cmake --build "$root/build-hosted" -j "$jobs" --target tandrel
if nm -C "$root/build-hosted/app/tandrel" | grep -q "MockTandrelRepository"; then
  echo "the hosted build holds the demo backend"; exit 1
fi
drop "$root/build-hosted"

echo "== sanitizer build (ASan + UBSan) and test"
cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTANDREL_SANITIZE=ON >/dev/null
cmake --build "$root/build-asan" -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs"
drop "$root/build-asan"

echo "== fuzz targets (${fuzz_seconds}s each)"
cmake -S "$root" -B "$root/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++-14 -DTANDREL_FUZZ=ON >/dev/null
cmake --build "$root/build-fuzz" -j "$jobs" --target fuzz_targets
for target in "$root"/build-fuzz/fuzz/fuzz_*; do
  [ -f "$target" ] && [ -x "$target" ] || continue
  name=$(basename "$target")
  seeds="$root/fuzz/corpus/${name#fuzz_}"
  work=$(mktemp -d)
  cp -r "$seeds"/. "$work"/ 2>/dev/null || true
  echo "-- $name"
  (cd "$work" && ASAN_OPTIONS=detect_leaks=1 "$target" -max_total_time="$fuzz_seconds" \
      -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 "$work" >"$work/log" 2>&1) || {
    tail -n 60 "$work/log"; echo "fuzz target $name failed"; exit 1; }
  rm -rf "$work"
done
echo "== all tests passed"
