#!/usr/bin/env bash
# Fails when a C++ source differs from the repository's .clang-format, and names the files.
# Given a revision (`check-format.sh origin/main`, or TANDREL_FORMAT_BASE), it checks the files
# changed since that revision; without one, every tracked C++ file (what CI does).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
format=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$format" ]; then
  echo "check-format: clang-format 14 is not installed (tools/install-deps.sh installs it)" >&2
  exit 1
fi
base=${1:-${TANDREL_FORMAT_BASE:-}}
if [ -n "$base" ]; then
  mapfile -t files < <(git diff --name-only --diff-filter=ACMR "$base" -- '*.cpp' '*.h')
else
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
fi
[ ${#files[@]} -eq 0 ] && exit 0
# One clang-format per core; each names the files it would change in its warnings.
mapfile -t differing < <(printf '%s\0' "${files[@]}" \
  | xargs -0 -n 16 -P "$(nproc)" "$format" --dry-run 2>&1 \
  | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u)
if [ ${#differing[@]} -gt 0 ]; then
  echo "check-format: ${#differing[@]} file(s) differ from .clang-format:" >&2
  printf '  %s\n' "${differing[@]}" >&2
  echo "run: $format -i <file> (clang-format 14)" >&2
  exit 1
fi
echo "check-format: ${#files[@]} file(s) follow .clang-format"
