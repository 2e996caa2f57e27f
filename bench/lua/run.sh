#!/usr/bin/env bash
# Times every script here with the engine's interpreter and, when it is installed, with
# Debian's lua5.1, side by side (the two alternate, run by run), and prints for each script
# the median CPU seconds of both, their ratio and the spread (slowest minus fastest run,
# as a share of the median), then the geometric mean of the ratios.
# Usage: bench/lua/run.sh [RUNNER] [RUNS]
#   RUNNER: a release-built lua_bench_runner (default: build-release/bench/lua/lua_bench_runner)
#   RUNS:   runs of each script with each interpreter (default 5)
set -euo pipefail
dir=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$dir/../.." && pwd)
runner=${1:-$root/build-release/bench/lua/lua_bench_runner}
runs=${2:-5}
if [ ! -x "$runner" ]; then
  echo "no runner at $runner: build it with ninja -C build-release lua_bench_runner" >&2
  exit 2
fi
reference=""
if command -v lua5.1 >/dev/null; then reference=lua5.1; fi

# CPU seconds (user + system) of one run of a command, from bash's own timing.
seconds() {
  local TIMEFORMAT="%U %S" t
  t=$( { time "$@" >/dev/null 2>/dev/null; } 2>&1 ) || { echo "failed: $*" >&2; exit 1; }
  awk -v t="$t" 'BEGIN { split(t, p, " "); printf "%.3f\n", p[1] + p[2] }'
}

# Median and spread of the numbers on standard input.
summary() {
  sort -n | awk '{ v[NR] = $1 } END {
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%.3f %.0f\n", m, (m > 0 ? 100 * (v[NR] - v[1]) / m : 0) }'
}

printf "%-14s %10s %7s %10s %7s %7s\n" script ours spread lua5.1 spread ratio
logsum=0
count=0
for script in "$dir"/*.lua; do
  ours=()
  ref=()
  for _ in $(seq "$runs"); do
    ours+=("$(seconds "$runner" "$script")")
    if [ -n "$reference" ]; then ref+=("$(seconds "$reference" "$script")"); fi
  done
  read -r om os < <(printf "%s\n" "${ours[@]}" | summary)
  if [ -n "$reference" ]; then
    read -r rm rs < <(printf "%s\n" "${ref[@]}" | summary)
    ratio=$(awk -v a="$om" -v b="$rm" 'BEGIN { printf "%.3f", a / b }')
    logsum=$(awk -v s="$logsum" -v r="$ratio" 'BEGIN { print s + log(r) }')
    count=$((count + 1))
    printf "%-14s %9ss %6s%% %9ss %6s%% %7s\n" "$(basename "$script")" "$om" "$os" "$rm" "$rs" "$ratio"
  else
    printf "%-14s %9ss %6s%% %10s %7s %7s\n" "$(basename "$script")" "$om" "$os" - - -
  fi
done
if [ "$count" -gt 0 ]; then
  awk -v s="$logsum" -v n="$count" 'BEGIN { printf "geometric mean of the ratios: %.3f\n", exp(s / n) }'
fi
