#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer with the address and
# undefined-behaviour sanitizers and every array index checked) and runs each
# for a bounded time on seeds written by the test case writers.
#
#   fuzz/run_fuzz.sh [SECONDS] [TARGET ...]
#
# SECONDS is the fuzzing time of each target (default 20); TARGETs are names
# such as fuzz_control_file (default: every fuzz_*.cpp of this folder). Each
# target runs its inputs inside its own process (fuzz/in_process_run.h) and
# reports its runs per second.
# Environment: FUZZ_BUILD_DIR (default build/fuzz); JOBS (build jobs, default
# the number of cores); FUZZ_JOBS (targets run at once, default half of JOBS,
# at most 4); FUZZ_CORPUS_DIR (a folder that keeps the corpora between runs,
# default a temporary folder); FUZZ_ARTIFACTS (where inputs that reveal a fault
# are kept, default build/fuzz/findings); FUZZ_CHILD_SECONDS (time limit of one
# run: a run past it is a finding; default 20 s); FUZZ_RUN_MEMORY_MB (storage
# one in-process run may take, beyond it allocations fail and the run ends with
# failure 41; default 4); FUZZ_PROCESS_MEMORY_MB (resident limit of a whole
# fuzzing process, past it runs left storage behind; default 2048 more than a
# run's); FUZZ_FORKED=1 runs every input in a forked child instead
# (FUZZ_CHILD_MEMORY_MB: a child past it is set aside; default 1024).
# Exits non-zero when a target finds a fault; its input and log are kept. To
# replay one: the target program with the kept input as its only argument, in
# process or, with FUZZ_FORKED=1, as a process of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/install_missing.sh

seconds="${1:-20}"
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for src in fuzz/fuzz_*.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi

build_dir="${FUZZ_BUILD_DIR:-build/fuzz}"
artifacts="${FUZZ_ARTIFACTS:-$build_dir/findings}"
cores="${JOBS:-$(nproc)}"
fuzz_jobs="${FUZZ_JOBS:-$(( cores > 8 ? 4 : (cores > 1 ? cores / 2 : 1) ))}"

# clang with the libFuzzer runtime, installed from the distribution when missing.
fuzzer_works() {
  command -v clang++ >/dev/null 2>&1 || return 1
  local probe
  probe="$(mktemp -d)"
  printf '%s\n' '#include <cstddef>' '#include <cstdint>' \
    'extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }' >"$probe/probe.cpp"
  local status=0
  clang++ -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" >/dev/null 2>&1 || status=1
  rm -rf "$probe"
  return $status
}

ensure_fuzz_tools() {
  local missing=()
  command -v cmake >/dev/null 2>&1 || missing+=(cmake)
  command -v make >/dev/null 2>&1 || missing+=(make)
  fuzzer_works || missing+=(clang libclang-rt-14-dev)
  install_missing "${missing[@]}"
  fuzzer_works || { echo "clang cannot build libFuzzer programs" >&2; exit 1; }
}

ensure_fuzz_tools

echo "== fuzz: configure and build in $build_dir"
cmake -S . -B "$build_dir" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPOSTPROCESSOR_FUZZ=ON -DPOSTPROCESSOR_CHECK_INDEX=ON -DPOSTPROCESSOR_TESTS=OFF >/dev/null
cmake --build "$build_dir" -j"$cores" --target fuzz_all
build_dir="$(cd "$build_dir" && pwd)"
echo "== fuzz: check the harness's reuse of released storage"
"$build_dir/fuzz/check_reused_blocks"

# Cases, inputs and what the runs write live in memory when the machine has a RAM folder.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then work="$(mktemp -d -p /dev/shm)"; else work="$(mktemp -d)"; fi
trap 'rm -rf "$work"' EXIT
"$build_dir/fuzz/make_fuzz_seeds" "$work/seeds"
corpus_root="${FUZZ_CORPUS_DIR:-$work/corpus}"
mkdir -p "$artifacts"
artifacts="$(cd "$artifacts" && pwd)"

# One target: fuzz for the given time from its seeds (and its kept corpus), keep
# any input that reveals a fault, and print the log when there is one.
fuzz_one() {
  local name=$1
  local program="$build_dir/fuzz/$name"
  local corpus="$corpus_root/$name"
  local log="$artifacts/$name.log"
  local scratch="$work/tmp-$name"
  mkdir -p "$corpus" "$scratch"
  local seeds=()
  [ -d "$work/seeds/$name" ] && seeds=("$work/seeds/$name")
  # A target may have a dictionary of the words its file is made of.
  local options=()
  local dictionary="fuzz/${name#fuzz_}.dict"
  [ -f "$dictionary" ] && options+=(-dict="$dictionary")
  local status=0
  # Each run has its own time limit (FUZZ_CHILD_SECONDS); a target stops after `seconds`.
  TMPDIR="$scratch" "$program" -max_total_time="$seconds" -print_final_stats=1 "${options[@]}" \
    -artifact_prefix="$artifacts/$name-" "$corpus" "${seeds[@]}" >"$log" 2>&1 || status=$?
  if [ $status -ne 0 ]; then
    echo "== $name: FOUND A FAULT (exit status $status); input and log in $artifacts"
    grep -E "FINDING|ERROR|runtime error|SUMMARY|Test unit written" "$log" | head -20 || true
    return 1
  fi
  local runs rate
  runs="$(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}')"
  rate="$(grep -E '^stat::average_exec_per_sec' "$log" | awk '{print $2}')"
  echo "== $name: $runs runs, $rate runs/s, no fault; $(grep -E '^run outcomes' "$log" | tail -1)"
  rm -f "$log"
}

echo "== fuzz: ${#targets[@]} targets, $seconds s each, $fuzz_jobs at a time, load $(cut -d' ' -f1-3 /proc/loadavg)"
failed=0
running=0
for name in "${targets[@]}"; do
  fuzz_one "$name" &
  running=$((running + 1))
  if [ $running -ge "$fuzz_jobs" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
done
while [ $running -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
if [ $failed -ne 0 ]; then
  echo "fuzzing found faults: see $artifacts" >&2
  exit 1
fi
echo "fuzzing found no fault"
