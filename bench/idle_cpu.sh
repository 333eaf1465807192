#!/usr/bin/env bash
# What the game costs while it sits in the main menu: starts the built program on its own X server
# (Xvfb, 1024 x 768, no window manager), waits for the main menu, and prints the processor time it
# uses over a span as a percentage of one core, with its thread count.
#
# Usage: bash bench/idle_cpu.sh [window|fullscreen] [SECONDS] [RUN_FOLDER]
#   defaults: window, 10 s, build/run (make it with `bash scripts/run` or a build of the project)
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1

mode=${1:-window}
seconds=${2:-10}
run_folder=${3:-build/run}
case "$mode" in
    window) fullscreen=0 ;;
    fullscreen) fullscreen=1 ;;
    *) echo "usage: $0 [window|fullscreen] [SECONDS] [RUN_FOLDER]" >&2; exit 2 ;;
esac
[ -x "$run_folder/morvessa" ] || { echo "no program in $run_folder: build the project first" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "Xvfb is not installed (bash scripts/setup installs it)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/morvessa-idle-XXXXXX")
xvfb_pid="" game_pid=""
stop() {
    [ -n "$1" ] || return 0
    kill "$1" 2>/dev/null
    for _ in $(seq 50); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$1" 2>/dev/null
    wait "$1" 2>/dev/null
}
trap 'stop "$game_pid"; stop "$xvfb_pid"; rm -rf "$work"' EXIT

display=""
for n in $(seq 90 140); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do xwininfo -display ":$n" -root >/dev/null 2>&1 && display=":$n" && break; sleep 0.1; done
    [ -n "$display" ] && break
    stop "$xvfb_pid"; xvfb_pid=""
done
[ -n "$display" ] || { echo "no X server came up" >&2; exit 1; }

mkdir -p "$work/config/Talvorin/Morvessa" "$work/runtime" "$work/cache"
chmod 700 "$work/runtime"
printf 'MORVESSA SETTINGS 1\ndword\tfullscreen\t%s\n' "$fullscreen" >"$work/config/Talvorin/Morvessa/Options"
cp -r "$run_folder" "$work/run"
rm -f "$work/run"/Log*.txt
(cd "$work/run" && exec env DISPLAY="$display" HOME="$work" XDG_CONFIG_HOME="$work/config" \
    XDG_RUNTIME_DIR="$work/runtime" XDG_CACHE_HOME="$work/cache" SDL_VIDEODRIVER=x11 \
    SDL_AUDIODRIVER=dummy ./morvessa >"$work/game.log" 2>&1) &
game_pid=$!

for _ in $(seq 300); do
    grep -qs "Change level to 'Level_00_00'" "$work/game.log" "$work/run/Log000.txt" && break
    sleep 0.1
done
sleep 2  # the menu's first frames and the loading behind it

ticks() { awk '{print $14 + $15}' "/proc/$game_pid/stat" 2>/dev/null; }
before=$(ticks)
[ -n "$before" ] || { echo "the game did not start" >&2; exit 1; }
sleep "$seconds"
after=$(ticks)
[ -n "$after" ] || { echo "the game ended during the measurement" >&2; exit 1; }
threads=$(find "/proc/$game_pid/task" -mindepth 1 -maxdepth 1 | wc -l)
hz=$(getconf CLK_TCK)
awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" -v mode="$mode" -v threads="$threads" \
    'BEGIN { printf "main menu, %s: %.1f%% of one core over %d s, %d threads\n", mode, 100 * t / hz / s, s, threads }'
