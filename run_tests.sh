#!/usr/bin/env bash
# Builds the program and runs every test twice: a Debug build with every array
# index checked, then a build with the address and undefined-behaviour
# sanitizers. Then, when clang is on the machine, a short fuzz pass over every
# reader (fuzz/run_fuzz.sh, FUZZ_SECONDS per target, default 15; 0 skips it).
# Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/install_missing.sh

# Installs cmake, g++, make and GoogleTest from the distribution when missing.
ensure_build_tools() {
  local missing=()
  command -v cmake >/dev/null 2>&1 || missing+=(cmake)
  command -v g++ >/dev/null 2>&1 || missing+=(g++)
  command -v make >/dev/null 2>&1 || missing+=(make)
  [ -f /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
  install_missing "${missing[@]}"
}

ensure_build_tools
jobs="${JOBS:-$(nproc)}"

build_and_test() {
  local folder=$1
  shift
  echo "== $folder: configure, build, test"
  cmake -S . -B "$folder" -DCMAKE_BUILD_TYPE=Debug "$@" >/dev/null
  cmake --build "$folder" -j"$jobs"
  (cd "$folder" && ctest --output-on-failure -j"$jobs")
}

build_and_test build/debug
build_and_test build/sanitize -DPOSTPROCESSOR_SANITIZE=ON
echo "all tests passed in both builds"

fuzz_seconds="${FUZZ_SECONDS:-15}"
if [ "$fuzz_seconds" -gt 0 ] && command -v clang++ >/dev/null 2>&1; then
  ./fuzz/run_fuzz.sh "$fuzz_seconds"
else
  echo "== fuzz pass skipped (no clang++ on this machine, or FUZZ_SECONDS=0)"
fi
