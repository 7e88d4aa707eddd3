#!/usr/bin/env bash
# Builds the program (Release) and runs it on the bundled example case in
# examples/reservoir, then lists the files the run wrote there. The example's
# contour output file (a year of daily records, too large to keep in the
# repository) is written first when it is missing.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/install_missing.sh

# Installs cmake, g++ and make (and GoogleTest when asked) from the
# distribution when missing.
ensure_build_tools() {
  local missing=()
  command -v cmake >/dev/null 2>&1 || missing+=(cmake)
  command -v g++ >/dev/null 2>&1 || missing+=(g++)
  command -v make >/dev/null 2>&1 || missing+=(make)
  if [ "${1:-}" = with-gtest ]; then
    [ -f /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
  fi
  install_missing "${missing[@]}"
}

ensure_build_tools
jobs="${JOBS:-$(nproc)}"
root="$(pwd)"

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DPOSTPROCESSOR_TESTS=OFF >/dev/null
cmake --build build/release -j"$jobs" --target postprocessor
program="$root/build/release/postprocessor"

case_folder=examples/reservoir
if [ ! -d "$case_folder" ]; then
  echo "the example case $case_folder is not there" >&2
  exit 1
fi
# The generator uses the test writers, so its build has the tests on.
if [ ! -f "$case_folder/cpl.opt" ]; then
  echo "== writing the contour output file $case_folder/cpl.opt"
  ensure_build_tools with-gtest
  cmake -S . -B build/example-tools -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build/example-tools -j"$jobs" --target make_example_case
  build/example-tools/make_example_case "$case_folder" contour
fi
cd "$case_folder"

marker="$(mktemp)"
trap 'rm -f "$marker"' EXIT
echo "== running the post-processor in $case_folder"
status=0
"$program" || status=$?
echo "== exit status $status"
echo "== files written by this run:"
find . -maxdepth 1 -type f -newer "$marker" -printf '%10s  %f\n' | sort -k2
exit "$status"
