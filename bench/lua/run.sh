#!/bin/sh
# Times every script here with the engine's interpreter and, when installed, with lua5.1,
# reporting the best of several runs of each.
# Usage: bench/lua/run.sh <path to a release-built lua_bench_runner> [runs]
runner=${1:?runner path}
runs=${2:-5}
dir=$(dirname "$0")
out=$(mktemp)
best() {
  b=""
  i=0
  while [ $i -lt "$runs" ]; do
    /usr/bin/time -f %e -o "$out" "$@" >/dev/null 2>&1 || { echo failed; return; }
    t=$(cat "$out")
    if [ -z "$b" ] || awk "BEGIN { exit !($t < $b) }"; then b=$t; fi
    i=$((i + 1))
  done
  echo "$b"
}
for script in "$dir"/*.lua; do
  ours=$(best "$runner" "$script")
  ref="-"
  if command -v lua5.1 >/dev/null; then ref=$(best lua5.1 "$script"); fi
  printf "%-14s ours %6ss   lua5.1 %6ss\n" "$(basename "$script")" "$ours" "$ref"
done
rm -f "$out"
