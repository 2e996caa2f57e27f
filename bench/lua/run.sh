#!/bin/sh
# Times every script here with the engine's interpreter and, when installed, with lua5.1.
# Usage: bench/lua/run.sh <path to a release-built lua_bench_runner>
runner=${1:?runner path}
dir=$(dirname "$0")
out=$(mktemp)
for script in "$dir"/*.lua; do
  /usr/bin/time -f %e -o "$out" "$runner" "$script" >/dev/null 2>&1 || echo "$script failed"
  ours=$(cat "$out")
  ref="-"
  if command -v lua5.1 >/dev/null; then
    /usr/bin/time -f %e -o "$out" lua5.1 "$script" >/dev/null
    ref=$(cat "$out")
  fi
  printf "%-14s ours %6ss   lua5.1 %6ss\n" "$(basename "$script")" "$ours" "$ref"
done
rm -f "$out"
