#!/usr/bin/env bash
# Builds and runs every test. One clang 14 build with ASan and UBSan holds the tests that show
# no QML, both applications (the hosted one is checked to hold no demo backend) and the
# libFuzzer targets, which run for a short bounded time each. Every test (those that show QML:
# the UI, road and sweep tests, and the others once more) runs against the build that ships:
# the one tools/run.sh makes (gcc 12, optimised, the QML compiled ahead of time), which also
# holds the benchmarks.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
fuzz_seconds=${TANDREL_FUZZ_SECONDS:-20}
# TANDREL_DROP_BUILDS=1 removes each build directory once its stage has passed (for
# machines with little disk; CI sets it).
drop_builds=${TANDREL_DROP_BUILDS:-0}
drop() { if [ "$drop_builds" = 1 ]; then rm -rf "$1"; fi; }
. "$root/tools/build-lock.sh"

stage_name=""
stage_start=0
run_start=$SECONDS
stage() {
  stage_end
  stage_name=$1
  stage_start=$SECONDS
  echo "== $stage_name"
}
stage_end() {
  if [ -n "$stage_name" ]; then
    echo "-- $stage_name: $((SECONDS - stage_start)) s"
    stage_times+=("$(printf '%6d s  %s' $((SECONDS - stage_start)) "$stage_name")")
  fi
  stage_name=""
}
stage_times=()

# True when the executable (the second argument) holds a symbol naming the first argument. nm
# writes its whole output to a file before it is searched, so a search that stops early cannot
# fail a pipeline.
holds() {
  local symbols
  symbols=$(mktemp)
  nm -C "$2" >"$symbols" || { echo "nm could not read $2" >&2; rm -f "$symbols"; exit 1; }
  local found=1
  grep -q "$1" "$symbols" && found=0
  rm -f "$symbols"
  return "$found"
}

stage "source checks: C++ against .clang-format, QML spacing from the theme, awaits gcc 12 miscompiles, core's includes"
bash "$root/tools/check-format.sh"
python3 "$root/tools/check-qml-spacing.py"
python3 "$root/tools/check-coroutines.py" --self-test
python3 "$root/tools/check-coroutines.py"
python3 "$root/tools/check-core-includes.py" --self-test
python3 "$root/tools/check-core-includes.py"

asan="$root/build-asan"
stage "sanitized build (clang 14, ASan + UBSan): tests without QML, both applications, fuzz targets, tools"
# QML is compiled by the engine at run time here (the same files, without a large generated
# C++ file each to compile), and line tables are all the debug information a report needs.
# The libraries compile in batches as in the shipped build, and the tests link them as one
# shared library: statically, each sanitized test was a 190 MB executable.
build_asan() {
  cmake -S "$root" -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++-14 \
    -DTANDREL_SANITIZE=ON -DTANDREL_FUZZ=ON -DTANDREL_QML_CACHEGEN=OFF -DTANDREL_TEST_SET=logic \
    -DTANDREL_TEST_RUNTIME_SHARED=ON -DTANDREL_UNITY=ON \
    -DTANDREL_BENCH=OFF -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only >/dev/null
  cmake --build "$asan" -j "$jobs"
}
with_build_lock "$asan" build_asan

stage "hosted application holds no demo backend"
# The check must see the demo backend in the demo application, or it proves nothing.
if ! holds MockTandrelRepository "$asan/app/tandrel"; then
  echo "the check does not find the demo backend in the demo application"; exit 1
fi
if holds MockTandrelRepository "$asan/app/tandrel_hosted"; then
  echo "the hosted application holds the demo backend"; exit 1
fi
echo "the demo application holds the demo backend; the hosted one does not"

stage "the applications hold none of the gallery's code"
# Likewise: the check must find the gallery's samples in the screenshot tool, which shows them.
if ! holds SessionSamples "$asan/tools/screenshot/tandrel_screenshot"; then
  echo "the check does not find the gallery's samples in the screenshot tool"; exit 1
fi
for application in tandrel tandrel_hosted; do
  if holds SessionSamples "$asan/app/$application"; then
    echo "$application holds the gallery's samples"; exit 1
  fi
done
echo "the screenshot tool holds the gallery's samples; neither application does"

stage "tests without QML under ASan + UBSan"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$asan" --no-tests=error --output-on-failure -j "$jobs"

stage "fuzz targets (${fuzz_seconds}s each, ${jobs} at a time)"
# One fuzz target on its seed corpus, in a scratch copy of it; its log is printed when it fails.
fuzz_one() {
  local source=$1 name target seeds work
  name=$(basename "$source" .cpp)
  target="$asan/fuzz/$name"
  if [ ! -x "$target" ]; then echo "fuzz target $name was not built"; return 1; fi
  seeds="$root/fuzz/corpus/${name#fuzz_}"
  if [ ! -d "$seeds" ]; then echo "fuzz target $name has no seed corpus in $seeds"; return 1; fi
  work=$(mktemp -d)
  cp -r "$seeds"/. "$work"/
  if (cd "$work" && ASAN_OPTIONS=detect_leaks=1 "$target" -max_total_time="$fuzz_seconds" \
      -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 "$work" >"$work/log" 2>&1); then
    echo "-- $name"
    rm -rf "$work"
  else
    tail -n 60 "$work/log"; echo "fuzz target $name failed"; rm -rf "$work"; return 1
  fi
}
# Each target is single-threaded: they run side by side, one per core. A target that passed
# leaves a mark, so that the run fails unless every target under fuzz/ ran and passed.
fuzz_sources=("$root"/fuzz/fuzz_*.cpp)
if [ ! -e "${fuzz_sources[0]}" ]; then echo "no fuzz targets under fuzz/"; exit 1; fi
fuzz_passed=$(mktemp -d)
for source in "${fuzz_sources[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 1; done
  (fuzz_one "$source" && touch "$fuzz_passed/$(basename "$source" .cpp)") &
done
wait
passed=$(find "$fuzz_passed" -type f | wc -l)
rm -rf "$fuzz_passed"
if [ "$passed" -ne "${#fuzz_sources[@]}" ]; then
  echo "only $passed of ${#fuzz_sources[@]} fuzz targets ran and passed"; exit 1
fi
echo "${#fuzz_sources[@]} fuzz targets ran"
drop "$asan"

shipped="$root/build-shipped"
stage "shipped build (gcc 12, optimised, QML compiled ahead of time): both applications, every test, benchmarks"
# The configuration tools/run.sh makes, without the debug information nothing here reads. It
# builds every test, so that the project's own compiler builds (and runs) the tests without
# QML too: clang above accepts code that gcc's warnings stop.
build_shipped() {
  cmake -S "$root" -B "$shipped" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTANDREL_BACKEND=demo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" -DTANDREL_TEST_SET=all >/dev/null
  cmake --build "$shipped" -j "$jobs"
}
with_build_lock "$shipped" build_shipped

stage "every test against the shipped build: with QML (UI, roads, sweeps) and without (gcc)"
ctest --test-dir "$shipped" --no-tests=error --output-on-failure -j "$jobs"
drop "$shipped"
stage_end

echo "== all tests passed"
printf '%s\n' "${stage_times[@]}"
printf '%6d s  in all\n' $((SECONDS - run_start))
