#!/bin/sh
# Builds the text I/O benchmark (Release) and its Fortran twin (gfortran -O2),
# runs both on the same generated file and prints the figures side by side.
#   bench/run_textio_bench.sh [megabytes=200] [output_lines=2000000] [repeats=3]
# Each pass runs `repeats` times in each program and the best time counts.
# BENCH_WORK names the folder for the build and the files (default: a new
# temporary folder, removed afterwards).
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
megabytes=${1:-200}
lines=${2:-2000000}
repeats=${3:-3}
if [ -n "${BENCH_WORK:-}" ]; then
  work=$BENCH_WORK
  mkdir -p "$work"
else
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi

cmake -S "$root" -B "$work/build" -DCMAKE_BUILD_TYPE=Release -DPOSTPROCESSOR_TESTS=OFF >/dev/null
cmake --build "$work/build" --target textio_bench -j8 >/dev/null
"$work/build/textio_bench" "$megabytes" "$work" "$lines" "$repeats" >"$work/cpp.txt"

if command -v gfortran >/dev/null 2>&1; then
  gfortran -O2 -fno-sign-zero -o "$work/textio_bench_f" "$here/textio_bench.f90"
  "$work/textio_bench_f" "$work" "$lines" "$repeats" >"$work/fortran.txt"
else
  : >"$work/fortran.txt"
fi

awk '
  FNR == NR { cpp[$1] = $2; order[++n] = $1; next }
  { fortran[$1] = $2 }
  END {
    printf "%-22s %16s %16s %8s\n", "figure", "C++", "gfortran", "ratio"
    for (i = 1; i <= n; ++i) {
      k = order[i]
      f = (k in fortran) ? fortran[k] : "-"
      r = "-"
      if ((k ~ /_per_s$/) && (k in fortran) && fortran[k] + 0 > 0) r = sprintf("%.1fx", cpp[k] / fortran[k])
      if (k ~ /_seconds$/ && (k in fortran) && cpp[k] + 0 > 0) r = sprintf("%.1fx", fortran[k] / cpp[k])
      if (k == "input_checksum" && (k in fortran)) r = (cpp[k] + 0 == fortran[k] + 0) ? "same" : "DIFFER"
      printf "%-22s %16s %16s %8s\n", k, cpp[k], f, r
    }
  }' "$work/cpp.txt" "$work/fortran.txt"

if [ -s "$work/fortran.txt" ]; then
  if tr -d '\r' <"$work/bench_output_cpp.txt" | cmp -s - "$work/bench_output_fortran.txt"; then
    echo "output files: the same records (line ends aside)"
  else
    echo "output files: DIFFER"
  fi
else
  echo "gfortran not found: Fortran column skipped"
fi
