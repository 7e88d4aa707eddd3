#!/usr/bin/env bash
# Whole-run benchmark of the post-processor against two yardsticks:
#   - the floor (bench/floor_copy.cpp): reading the contour file and writing as
#     many records of "cpl.dat" as the program writes, one write() each, with no
#     parsing and no formatting;
#   - the same record loop written plainly in Fortran (bench/contour_loop.f90,
#     gfortran -O2): same input formats, same point format, one record at a time.
#     It is timed under the program's rule of one platform write per record
#     (GFORTRAN_UNBUFFERED_ALL=y); its default buffered run, which writes many
#     records at a time, is shown beside it for information.
# Builds Release, makes a medium and a large case (in FOLDER, default
# /tmp/postprocessor-bench; nothing of it is committed) and runs ROUNDS rounds
# (default 11, at least 11 for figures that count) on each case. A round runs
# the program, the floor and the Fortran loop one right after the other, so
# that all three meet the same load of the machine; each ratio is taken within
# its round, and the median over the rounds is the figure reported, with the
# smallest and largest beside it and the machine's load (1-minute average)
# during the rounds. The buffered Fortran run takes part in the first
# INFO_ROUNDS rounds (default 3).
#
#   bench/run_benchmark.sh [FOLDER]        FRESH=1 remakes the cases, ROUNDS=n rounds,
#                                          SIZES="medium" runs one case only
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/install_missing.sh
root="$(pwd)"
folder="$(realpath -m "${1:-/tmp/postprocessor-bench}")"
rounds="${ROUNDS:-11}"
info_rounds="${INFO_ROUNDS:-3}"
jobs="${JOBS:-6}"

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
  fortran_loop=("$build/contour_loop" "$contour" fortran_cpl.dat "$(value_of segments)" "$(value_of layers)"
                "$(value_of active_constituents)" "$(value_of output_constituents)" "$(value_of slot_of_constituent_2)")

  # One line per run in the rounds file: ROUND SIDE WALL USER SYS PEAK_KB LOAD.
  rounds_file="$folder/$size-rounds.txt"
  : >"$rounds_file"
  for round in $(seq "$rounds"); do
    echo "== $size: round $round of $rounds: program, floor, Fortran loop$([ "$round" -le "$info_rounds" ] && echo ", buffered Fortran loop")"
    load="$(cut -d' ' -f1 /proc/loadavg)"
    echo "$round program $(timed_run "$build/postprocessor") $load" >>"$rounds_file"
    plot_lines="$(wc -l <cpl.dat)"
    plot_bytes="$(stat -c %s cpl.dat)"
    echo "$round floor $(timed_run "$build/floor_copy" "$contour" floor.dat "$plot_lines" "$plot_bytes") $load" >>"$rounds_file"
    echo "$round fortran $(GFORTRAN_UNBUFFERED_ALL=y timed_run "${fortran_loop[@]}") $load" >>"$rounds_file"
    if [ "$round" -le "$info_rounds" ]; then
      echo "$round buffered $(timed_run "${fortran_loop[@]}") $load" >>"$rounds_file"
    fi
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

  awk -v size="$size" -v records="$records" -v in_bytes="$input_bytes" -v lines="$plot_lines" \
      -v out_bytes="$plot_bytes" -v state="$state_bytes" -v agree="$agree" -v cores="$(nproc)" '
    function median(a, n,    i, j, t) {
      for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j - 1] > a[j]; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
      return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    }
    function smallest(a, n,    i, m) { m = a[1]; for (i = 2; i <= n; i++) if (a[i] < m) m = a[i]; return m }
    function largest(a, n,    i, m) { m = a[1]; for (i = 2; i <= n; i++) if (a[i] > m) m = a[i]; return m }
    { wall[$2, $1] = $3; user[$2, $1] = $4; sys[$2, $1] = $5; peak[$2, $1] = $6; seen[$2, $1] = 1
      if ($2 == "program") { n_rounds++; load[n_rounds] = $7 } }
    # Median over the rounds of one measure of one side.
    function side_median(side, what,    r, n, a) {
      n = 0
      for (r = 1; r <= n_rounds; r++) if (seen[side, r]) a[++n] = what == "wall" ? wall[side, r] : what == "user" ? user[side, r] : what == "sys" ? sys[side, r] : peak[side, r]
      return median(a, n)
    }
    # Ratios of two sides within each round where both ran: median, smallest, largest.
    function ratios(top, bottom,    r, n, a) {
      n = 0
      for (r = 1; r <= n_rounds; r++) if (seen[top, r] && seen[bottom, r]) a[++n] = wall[top, r] / wall[bottom, r]
      ratio_median = median(a, n); ratio_low = smallest(a, n); ratio_high = largest(a, n); ratio_rounds = n
    }
    function cpu_ratios(top, bottom,    r, n, a) {
      n = 0
      for (r = 1; r <= n_rounds; r++) if (seen[top, r] && seen[bottom, r]) a[++n] = (user[top, r] + sys[top, r]) / (user[bottom, r] + sys[bottom, r])
      return median(a, n)
    }
    function row(label, side,    w) {
      w = side_median(side, "wall")
      printf "  %-34s %8.2f %8.2f %8.2f %11.1f %16.0f %8.1f\n", label, w, side_median(side, "user"), side_median(side, "sys"), in_bytes / mb / w, lines / w, side_median(side, "peak") / 1024
    }
    END {
      mb = 1000000; record = in_bytes / records; budget = state + record
      printf "%s case: %d records, contour input %.1f MB, cpl.dat %.1f MB in %d lines\n", size, records, in_bytes / mb, out_bytes / mb, lines
      printf "  %d rounds on %d cores, load (1-minute average) median %.2f, from %.2f to %.2f\n", n_rounds, cores, median(load, n_rounds), smallest(load, n_rounds), largest(load, n_rounds)
      printf "  %-34s %8s %8s %8s %11s %16s %8s\n", "median over the rounds", "wall s", "user s", "sys s", "input MB/s", "cpl.dat lines/s", "peak MB"
      row("program", "program")
      row("floor (copy, no format)", "floor")
      row("gfortran loop, one write a record", "fortran")
      if (seen["buffered", 1]) row("gfortran loop, buffered (info)", "buffered")
      printf "  point lines of program and gfortran loop agree: %s\n", agree
      ratios("program", "floor")
      printf "  program vs floor: %.2fx the floor wall time (median of %d same-round ratios, from %.2f to %.2f; target <= 1.25x), %.2fx its CPU time\n", ratio_median, ratio_rounds, ratio_low, ratio_high, cpu_ratios("program", "floor")
      ratios("fortran", "program")
      printf "  gfortran loop, one write a record, vs program: %.2fx the program wall time (from %.2f to %.2f)\n", ratio_median, ratio_low, ratio_high
      ratios("fortran", "floor")
      printf "  gfortran loop, one write a record, vs floor: %.2fx the floor wall time (from %.2f to %.2f)\n", ratio_median, ratio_low, ratio_high
      if (seen["buffered", 1]) {
        ratios("buffered", "floor")
        printf "  gfortran loop, buffered (info): %.2fx the floor wall time (median of %d rounds)\n", ratio_median, ratio_rounds
      }
      printf "  peak memory vs model state %.2f MB + one record %.2f MB: %.2fx (target < 2x)\n", state / 1048576, record / 1048576, side_median("program", "peak") * 1024 / budget
    }' "$rounds_file" | tee -a "$report"
  cd "$root"
done
echo "== report in $report"
