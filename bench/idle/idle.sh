#!/usr/bin/env bash
# How much of one core the game takes, and how many frames a second it
# presents, while a screen sits idle: starts it on that screen, lets it
# settle, then reads its CPU time from /proc and counts its frames (the
# "frame N presented" lines of ODETTE_FRAME_LOG) over a span.
#   bench/idle/idle.sh [--screen NAME] [--still] [PROGRAM] [SECONDS]
# NAME is one of
#   menu     the main menu (the default), its background movie playing;
#   sample   the engine's sample screen, its name field focused (a caret
#            blinks); with --still no field is focused and nothing moves;
#   map      the city map of a saved game;
#   hog      the first hidden-object scene of a saved game.
# PROGRAM defaults to build-release/odette-hollis, SECONDS to 20. The game
# runs on a copy of the data and a temporary user folder; the map and the
# scene are reached as a player would, from the menu's Play with a saved
# game there (the profile tool beside the program writes it, the input
# script of ODETTE_TEST_EVENTS presses Play). Without a display it starts
# Xvfb. The game is killed at the end, as it has nothing to save.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
screen=menu
still=0
while [ $# -gt 0 ]; do
  case "$1" in
    --screen) screen=$2; shift 2 ;;
    --still) still=1; shift ;;
    *) break ;;
  esac
done
program=${1:-$root/build-release/odette-hollis}
seconds=${2:-20}
settle=4
[ -x "$program" ] || { echo "no program at $program (build the release first)" >&2; exit 2; }
case "$screen" in menu|sample|map|hog) ;; *) echo "unknown screen $screen" >&2; exit 2 ;; esac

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

cp -r "$root/data" "$work/data"
export ODETTE_DATA="$work/data"
export XDG_DATA_HOME="$work/home"
export ODETTE_FRAME_LOG=1
# The frame lines are debug lines: the terminal shows them only when asked.
export ODETTE_DEBUG=1
# The game's user folder, as the game derives it from XDG_DATA_HOME.
user_folder="$XDG_DATA_HOME/Quorlan/odette-hollis"
case "$screen" in
  sample)
    # The first screen is the sample screen in place of the menu.
    sed -i 's/^QuitToMainMenu()$/SwapToModal("scripts\/sample.lua")/' "$work/data/assets/scripts/MainLoop.lua"
    if [ "$still" = 1 ]; then sed -i 's/^SetFocus("playername")$//' "$work/data/assets/screens/sample.lua"; fi
    ;;
  map|hog)
    level=map_city
    [ "$screen" = hog ] && level=hog_sample01
    profile_tool="$(dirname "$program")/odette-profile"
    [ -x "$profile_tool" ] || { echo "no profile tool at $profile_tool (build odette-profile)" >&2; exit 2; }
    mkdir -p "$user_folder"
    "$profile_tool" --data "$work/data" --user-folder "$user_folder" --set curuser=0 \
      --set name=Ann --user 0 --set curgame=$level --user 0 >/dev/null
    # Play, once the menu is shown; the pointer then rests where no button is.
    printf 'until scripts/mainmenu.lua shown\nwait 200\nclick 180 349\nmove 790 590\n' >"$work/events"
    export ODETTE_TEST_EVENTS="$work/events"
    ;;
esac

"$program" >"$work/log" 2>&1 &
game_pid=$!
sleep "$settle"
kill -0 "$game_pid" 2>/dev/null || { echo "the game ended early:" >&2; cat "$work/log" >&2; exit 1; }
if [ "$screen" = map ] || [ "$screen" = hog ]; then
  grep -q "uncovering scripts/\|launching $level" "$work/log" || { echo "the game did not reach $level" >&2; exit 1; }
fi

frames() { grep -c "^frame [0-9]* presented" "$work/log" || true; }
ticks=$(getconf CLK_TCK)
# Thread id, name and utime + stime (clock ticks) of each of the game's threads.
read_times() {
  awk '{ id = $1; name = $0; sub(/^[0-9]+ \(/, "", name); sub(/\).*/, "", name); sub(/^.*\) /, "");
         print id, name, $12 + $13 }' "/proc/$game_pid/task/"*/stat
}
start_total=$(awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$game_pid/stat")
start_frames=$(frames)
read_times >"$work/before"
start_ns=$(date +%s%N)
sleep "$seconds"
end_total=$(awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$game_pid/stat")
end_frames=$(frames)
end_ns=$(date +%s%N)
read_times >"$work/after"

label=$screen
[ "$screen" = sample ] && { [ "$still" = 1 ] && label="sample (still)" || label="sample (caret)"; }
awk -v used=$((end_total - start_total)) -v ticks="$ticks" -v ns=$((end_ns - start_ns)) \
    -v frames=$((end_frames - start_frames)) -v label="$label" 'BEGIN {
  wall = ns / 1e9
  printf "%s: idle cpu %.2f %% of one core (%.2f s of cpu in %.1f s), %.2f frames a second (%d frames)\n",
         label, 100 * used / ticks / wall, used / ticks, wall, frames / wall, frames
}'
# By thread: the main thread, then the others by name (numbered threads of one
# pool summed, unnamed ones under the program's name); a thread started during
# the span counts from 0.
awk -v ticks="$ticks" -v main="$game_pid" 'NR == FNR { before[$1] = $NF; next }
     { name = $1 == main ? "main thread" : $2; sub(/-[0-9]+$/, "-*", name); t[name] += $NF - before[$1] }
     END { for (n in t) if (t[n] > 0) printf "  %-16s %6.2f s\n", n, t[n] / ticks }' \
  "$work/before" "$work/after" | sort
