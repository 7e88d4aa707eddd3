#!/usr/bin/env bash
# Whole-run benchmark of the post-processor against two yardsticks:
#   - the same record loop written plainly in Fortran (bench/contour_loop.f90,
#     gfortran -O2): same input formats, same point format, one record at a time;
#   - the floor (bench/floor_copy.cpp): reading the contour file and writing as
#     many records of "cpl.dat" as the program writes, one write() each, with no
#     parsing and no formatting.
# Builds Release, makes a medium and a large case (in FOLDER, default
# /tmp/postprocessor-bench; nothing of it is committed), runs the three
# contenders in turns, REPEAT turns (default 3) on each case, and reports the
# run of least wall time of each side by side (wall, user and system seconds),
# with MB/s of contour input, lines/s of "cpl.dat", peak memory (GNU time -v)
# and the ratios. On a shared machine the wall times move with its load; the
# CPU-time ratios move less.
#
#   bench/run_benchmark.sh [FOLDER]        FRESH=1 remakes the cases, REPEAT=n turns,
#                                          SIZES="medium" runs one case only
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/install_missing.sh
root="$(pwd)"
folder="$(realpath -m "${1:-/tmp/postprocessor-bench}")"
repeat="${REPEAT:-3}"
jobs="${JOBS:-8}"

ensure_tools() {
  local missing=()
  command -v cmake >/dev/null 2>&1 || missing+=(cmake)
  command -v g++ >/dev/null 2>&1 || missing+=(g++)
  command -v make >/dev/null 2>&1 || missing+=(make)
  command -v gfortran >/dev/null 2>&1 || missing+=(gfortran)
  [ -x /usr/bin/time ] || missing+=(time)
  [ -f /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
  install_missing "${missing[@]}"
}

ensure_tools
mkdir -p "$folder"
build="$folder/build"
echo "== building Release in $build"
# The case writers live in the test support library, so the tests stay on; only
# the programs the benchmark runs are built.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$jobs" --target postprocessor make_bench_case floor_copy model_state_size >/dev/null
gfortran -O2 -o "$build/contour_loop" bench/contour_loop.f90

# One timed run of a command in the current folder (GNU time -v): prints
# "WALL USER SYS PEAK_KB".
timed_run() {
  local log
  log="$(mktemp)"
  /usr/bin/time -v "$@" 2>"$log" >/dev/null || { cat "$log" >&2; rm -f "$log"; return 1; }
  awk -F': ' '
    /Elapsed \(wall clock\)/ {n = split($2, p, ":"); w = 0; for (i = 1; i <= n; i++) w = w * 60 + p[i]}
    /User time/ {u = $2} /System time/ {s = $2} /Maximum resident set size/ {m = $2}
    END {print w, u, s, m}' "$log"
  rm -f "$log"
}

# Keeps in variable NAME the run ("WALL USER SYS PEAK_KB") of least wall time.
keep_best() {
  local name=$1 run=$2
  [ -n "$run" ] || { echo "a timed run failed" >&2; exit 1; }
  if [ -z "${!name:-}" ] || awk -v a="${run%% *}" -v b="${!name%% *}" 'BEGIN {exit !(a < b)}'; then
    printf -v "$name" '%s' "$run"
  fi
}

value_of() { awk -v k="$1" '$1 == k {print $2}' bench_case.txt; }

report="$folder/report.txt"
: >"$report"
for size in ${SIZES:-medium large}; do
  case_folder="$folder/$size"
  if [ "${FRESH:-0}" = 1 ] || [ ! -f "$case_folder/bench_case.txt" ]; then
    echo "== making the $size case in $case_folder"
    rm -rf "$case_folder"
    "$build/make_bench_case" "$case_folder" "$size"
  fi
  cd "$case_folder"
  contour="$(value_of contour_file)"
  input_bytes="$(stat -c %s "$contour")"
  records="$(value_of records)"

  # The three contenders take turns, so that each meets the same load of the
  # machine; the best of `repeat` turns counts for each.
  program_best="" fortran_best="" floor_best=""
  for turn in $(seq "$repeat"); do
    echo "== $size: turn $turn of $repeat: program, Fortran loop, floor"
    keep_best program_best "$(timed_run "$build/postprocessor")"
    plot_lines="$(wc -l <cpl.dat)"
    plot_bytes="$(stat -c %s cpl.dat)"
    keep_best fortran_best "$(timed_run "$build/contour_loop" "$contour" fortran_cpl.dat \
      "$(value_of segments)" "$(value_of layers)" "$(value_of active_constituents)" \
      "$(value_of output_constituents)" "$(value_of slot_of_constituent_2)")"
    keep_best floor_best "$(timed_run "$build/floor_copy" "$contour" floor.dat "$plot_lines" "$plot_bytes")"
  done

  # The two loops must have done the same work: as many zones, and the point
  # lines alike in distance, temperature, ldom and doxy (the Fortran loop has
  # no set-up, so its elevations differ). gfortran's G editing picks the F form
  # from the value before rounding, so a value just below a power of ten
  # (9.9949999 prints 9.99 here, 10.0 there) may differ; such lines are counted.
  points() { tr -d '\r' <"$1" | awk 'length($0) == 49' | cut -c1-8,17-49; }
  differing="$(paste -d'|' <(points cpl.dat) <(points fortran_cpl.dat) | awk -F'|' '$1 != $2' | wc -l)"
  point_lines="$(points cpl.dat | wc -l)"
  if [ "$(grep -c '^ZONE' cpl.dat)" != "$(grep -c '^ZONE' fortran_cpl.dat)" ] ||
     [ "$point_lines" != "$(points fortran_cpl.dat | wc -l)" ]; then
    agree="NO: the zones or the point lines differ in number"
  elif [ "$differing" = 0 ]; then
    agree="yes, all $point_lines"
  else
    first="$(paste -d'|' <(points cpl.dat) <(points fortran_cpl.dat) | awk -F'|' '$1 != $2 && !shown {print "\"" $1 "\" here, \"" $2 "\" there"; shown = 1}')"
    agree="all but $differing of $point_lines (first: $first)"
  fi
  state_bytes="$("$build/model_state_size")"
  rm -f floor.dat fortran_cpl.dat

  read -r p pu ps pk <<<"$program_best"
  read -r f fu fs fk <<<"$fortran_best"
  read -r fl flu fls flk <<<"$floor_best"
  awk -v size="$size" -v records="$records" -v in_bytes="$input_bytes" -v lines="$plot_lines" \
      -v out_bytes="$plot_bytes" -v p="$p" -v pu="$pu" -v ps="$ps" -v pk="$pk" \
      -v f="$f" -v fu="$fu" -v fs="$fs" -v fk="$fk" -v fl="$fl" -v flu="$flu" -v fls="$fls" -v flk="$flk" \
      -v state="$state_bytes" -v agree="$agree" -v load="$(cut -d' ' -f1 /proc/loadavg)" -v cores="$(nproc)" 'BEGIN {
    mb = 1000000; record = in_bytes / records; budget = state + record
    printf "%s case: %d records, contour input %.1f MB, cpl.dat %.1f MB in %d lines (load %s on %d cores)\n", size, records, in_bytes / mb, out_bytes / mb, lines, load, cores
    printf "  %-24s %8s %8s %8s %11s %16s %8s\n", "best of the turns", "wall s", "user s", "sys s", "input MB/s", "cpl.dat lines/s", "peak MB"
    printf "  %-24s %8.2f %8.2f %8.2f %11.1f %16.0f %8.1f\n", "program", p, pu, ps, in_bytes / mb / p, lines / p, pk / 1024
    printf "  %-24s %8.2f %8.2f %8.2f %11.1f %16.0f %8.1f\n", "gfortran loop", f, fu, fs, in_bytes / mb / f, lines / f, fk / 1024
    printf "  %-24s %8.2f %8.2f %8.2f %11.1f %16.0f %8.1f\n", "floor (copy, no format)", fl, flu, fls, in_bytes / mb / fl, lines / fl, flk / 1024
    printf "  point lines of program and gfortran loop agree: %s\n", agree
    printf "  program vs gfortran: %.2fx faster in wall time, %.2fx in CPU time (target >= 10x)\n", f / p, (fu + fs) / (pu + ps)
    printf "  program vs floor: %.2fx the floor wall time, %.2fx its CPU time (target <= 1.3x)\n", p / fl, (pu + ps) / (flu + fls)
    printf "  peak memory vs model state %.2f MB + one record %.2f MB: %.2fx (target < 2x)\n", state / 1048576, record / 1048576, pk * 1024 / budget
  }' | tee -a "$report"
  cd "$root"
done
echo "== report in $report"
