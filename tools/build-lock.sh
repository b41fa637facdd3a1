# Sourced by run.sh, test.sh and screenshot.sh. They may build the same tree at once; two
# ninja runs (or a configure under a running build) in one tree break each other's outputs,
# so each configure-and-build of a tree holds the tree's lock file.
#   with_build_lock "$build" cmake --build "$build" --target tandrel
with_build_lock() {
  local build=$1
  shift
  mkdir -p "$build"
  (
    flock 9
    "$@"
  ) 9>"$build/.build.lock"
}
