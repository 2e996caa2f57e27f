#!/usr/bin/env bash
# How much of one core the game takes while it sits idle on the sample screen:
# starts it, lets it settle, then reads its CPU time from /proc over a span.
#   bench/idle/idle.sh [--still] [PROGRAM] [SECONDS]
# PROGRAM defaults to build-release/odette-hollis, SECONDS to 20. --still
# uses a copy of the sample data whose screen focuses no edit field, so that
# no caret blinks and nothing at all moves. Without a display it starts Xvfb.
# The game's files go to a temporary folder; it is killed at the end, as it
# has nothing to save.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
still=0
if [ "${1:-}" = "--still" ]; then still=1; shift; fi
program=${1:-$root/build-release/odette-hollis}
seconds=${2:-20}
settle=3
[ -x "$program" ] || { echo "no program at $program (build the release first)" >&2; exit 2; }

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
  if [ -n "$game_pid" ]; then kill -9 "$game_pid" 2>/dev/null || true; wait "$game_pid" 2>/dev/null || true; fi
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 90 120); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    break
  done
fi
if [ "$still" = 1 ]; then
  cp -r "$root/data" "$work/data"
  sed -i 's/^SetFocus("playername")$//' "$work/data/assets/screens/sample.lua"
  export ODETTE_DATA="$work/data"
fi
export XDG_DATA_HOME="$work/home"

"$program" >"$work/log" 2>&1 &
game_pid=$!
sleep "$settle"
kill -0 "$game_pid" 2>/dev/null || { echo "the game ended early:" >&2; cat "$work/log" >&2; exit 1; }

ticks=$(getconf CLK_TCK)
# Thread id, name and utime + stime (clock ticks) of each of the game's threads.
read_times() {
  awk '{ id = $1; name = $0; sub(/^[0-9]+ \(/, "", name); sub(/\).*/, "", name); sub(/^.*\) /, "");
         print id, name, $12 + $13 }' "/proc/$game_pid/task/"*/stat
}
start_total=$(awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$game_pid/stat")
read_times >"$work/before"
start_ns=$(date +%s%N)
sleep "$seconds"
end_total=$(awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$game_pid/stat")
end_ns=$(date +%s%N)
read_times >"$work/after"

awk -v used=$((end_total - start_total)) -v ticks="$ticks" -v ns=$((end_ns - start_ns)) 'BEGIN {
  wall = ns / 1e9
  printf "idle cpu: %.2f %% of one core (%.2f s of cpu in %.1f s)\n", 100 * used / ticks / wall, used / ticks, wall
}'
# By thread: the main thread, then the others by name (numbered threads of one
# pool summed, unnamed ones under the program's name); a thread started during
# the span counts from 0.
awk -v ticks="$ticks" -v main="$game_pid" 'NR == FNR { before[$1] = $NF; next }
     { name = $1 == main ? "main thread" : $2; sub(/-[0-9]+$/, "-*", name); t[name] += $NF - before[$1] }
     END { for (n in t) if (t[n] > 0) printf "  %-16s %6.2f s\n", n, t[n] / ticks }' \
  "$work/before" "$work/after" | sort
