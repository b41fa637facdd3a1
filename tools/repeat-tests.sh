#!/usr/bin/env bash
# Finds tests whose verdict changes from run to run: runs the chosen tests of a built tree N
# times, K copies at once, pinned to fewer cores than copies, and prints how often each test
# function failed (and how often a whole test timed out or crashed).
#
#   bash tools/repeat-tests.sh build-shipped                     # every test, 10 x 4 on cores 0,1
#   bash tools/repeat-tests.sh build-shipped -R '_ui$' -n 20 -k 4 -c 0,1
#   bash tools/repeat-tests.sh build-shipped -L window            # the tests that show QML
#
# -R takes a ctest regular expression, -L a label of the tree (window or logic). Every copy has
# its own home, runtime and data folders, so that copies never share an application's lock or
# cache. The exit status is 0 only when every run of every test passed.
set -euo pipefail
usage() { sed -n '2,12p' "$0" >&2; exit 2; }
[ $# -ge 1 ] || usage
build=$(cd "$1" && pwd)
shift
rounds=10 copies=4 cores=0,1 regex="" label=""
while getopts "n:k:c:R:L:" option; do
  case $option in
    n) rounds=$OPTARG ;; k) copies=$OPTARG ;; c) cores=$OPTARG ;;
    R) regex=$OPTARG ;; L) label=$OPTARG ;; *) usage ;;
  esac
done
select=()
[ -n "$regex" ] && select+=(-R "$regex")
[ -n "$label" ] && select+=(-L "$label")
count=$(ctest --test-dir "$build" -N "${select[@]}" | sed -n 's/^Total Tests: //p')
[ "${count:-0}" -gt 0 ] || { echo "no test of $build matches" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "$count tests, $rounds rounds of $copies copies on cores $cores"
start=$SECONDS
for round in $(seq "$rounds"); do
  for copy in $(seq "$copies"); do
    home="$work/home-$round-$copy"
    mkdir -p -m 700 "$home/run" "$home/data" "$home/config" "$home/cache"
    # One test at a time within a copy: the copies are what runs side by side.
    HOME="$home" XDG_RUNTIME_DIR="$home/run" XDG_DATA_HOME="$home/data" \
      XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" \
      taskset -c "$cores" ctest --test-dir "$build" --no-tests=error --output-on-failure \
      "${select[@]}" >"$work/log-$round-$copy" 2>&1 &
  done
  wait || true
  failed=$(cat "$work"/log-"$round"-* | grep -c -E '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .*\*\*\*' || true)
  echo "round $round: $failed failed test runs ($((SECONDS - start)) s so far)"
done

# A function's failure is QtTest's "FAIL!  : Class::function(tag)"; a test that timed out or
# crashed is ctest's "***Timeout" or "***Exception" on its summary line.
cat "$work"/log-* >"$work/all"
{
  grep -o -E 'FAIL! +: [^ ]+' "$work/all" | sed -E 's/FAIL! +: //' || true
  grep -E '^ *[0-9]+/[0-9]+ Test +#[0-9]+: [^ ]+ .*\*\*\*(Timeout|Exception)' "$work/all" |
    sed -E 's/.*#[0-9]+: ([^ ]+) .*\*\*\*([A-Za-z]+).*/\1 (\2)/' || true
} | sort | uniq -c | sort -rn >"$work/counts"
runs=$((rounds * copies))
if [ -s "$work/counts" ]; then
  echo "failures out of $runs runs of each test:"
  cat "$work/counts"
  exit 1
fi
echo "every test passed in all $runs runs ($((SECONDS - start)) s)"
