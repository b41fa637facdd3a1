#!/usr/bin/env bash
# Shows that the sweeps catch faults: each patch under tests/seeded_faults/ puts one kind of
# fault into the application, and the test it names must then fail. The patches go into a
# scratch work tree of the current commit, one at a time, built as the shipped tree is (one
# build directory for all, so each patch rebuilds only what it touches).
#   bash tools/seeded-faults.sh                  # every patch
#   bash tools/seeded-faults.sh short-scroller   # the patches named
# A patch starts with a few lines before its diff (git apply skips them):
#   test: tst_sweep_scroll                       the test executable that must fail
#   args: scroll:visitor /login @1024            optional: the test function or data row
#   what: A page scroller 200 px too short.      the fault, for the table in contributing.md
# Prints "caught" or "MISSED" per patch and exits with 1 if any patch was missed or no
# longer applies.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
faults="$root/tests/seeded_faults"
work=${TANDREL_SEEDED_TREE:-$root/build-seeded-src}
build="$work/build"
jobs=$(nproc)

patches=()
if [ $# -gt 0 ]; then
  for name in "$@"; do patches+=("$faults/$name.patch"); done
else
  patches=("$faults"/*.patch)
fi

if [ ! -d "$work/.git" ] && [ ! -f "$work/.git" ]; then
  git -C "$root" worktree add --detach "$work" HEAD >/dev/null
fi
git -C "$work" checkout --detach -q "$(git -C "$root" rev-parse HEAD)"

missed=0
for patch in "${patches[@]}"; do
  name=$(basename "$patch" .patch)
  test=$(sed -n 's/^test: *//p' "$patch" | head -n 1)
  args=$(sed -n 's/^args: *//p' "$patch" | head -n 1)
  git -C "$work" checkout -q -- . && git -C "$work" clean -fdq -e build
  if ! git -C "$work" apply "$patch"; then
    echo "$name: the patch no longer applies"; missed=1; continue
  fi
  cmake -S "$work" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTANDREL_BACKEND=demo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" -DTANDREL_TEST_SET=window >/dev/null
  cmake --build "$build" -j "$jobs" --target "$test" >/dev/null
  log=$(mktemp)
  # The environment CTest gives every test (tests/CMakeLists.txt).
  if (cd "$build/tests" && TZ=America/New_York LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 \
      QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES='qt.qpa.*=false' \
      timeout 900 ./"$test" ${args:+"$args"} >"$log" 2>&1); then
    echo "$name: MISSED ($test passed)"; missed=1
  else
    echo "$name: caught by $test"
    grep -m 3 '^FAIL!\|^   Loc\|^   Actual' "$log" | sed 's/^/    /' || true
  fi
  rm -f "$log"
done
git -C "$work" checkout -q -- . && git -C "$work" clean -fdq -e build
exit "$missed"
