#!/usr/bin/env bash
# What the game costs while it sits in the main menu, beside a desktop puzzle game on the same X
# server. Starts its own Xvfb (1024 x 768, no window manager), then for each mode the built program
# from a copy of its run folder, and prints:
#   - the time from its start to its first page on the screen (the window viewable, and the points
#     just inside its corners no longer black);
#   - the processor time of the game and of the X server over a span at the main menu, each as a
#     percentage of one core (the game's own main thread beside it), and its thread count;
#   - its resident size at the main menu, and how many OpenGL driver files it has mapped.
# Where Debian's five-or-more is installed (bash scripts/setup bench installs it), the same figures
# for it, in a window on the same server, and the game's figures as ratios of its.
# Figures only: nothing here passes or fails on a time.
#
# Usage: bash bench/idle_cpu.sh [window|fullscreen|both] [SECONDS] [RUN_FOLDER]
#   defaults: both, 10 s, build/run (made by a build of the project, or `bash scripts/run`)
# BENCH_DISPLAY=N: the first X display number to try (default 90); the next free one is taken.
# BENCH_SHOTS=FOLDER: keeps there the screen each first page was seen on.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1

modes=${1:-both}
seconds=${2:-10}
run_folder=${3:-build/run}
case "$modes" in
    window | fullscreen) ;;
    both) modes="window fullscreen" ;;
    *) echo "usage: $0 [window|fullscreen|both] [SECONDS] [RUN_FOLDER]" >&2; exit 2 ;;
esac
[ -x "$run_folder/morvessa" ] || { echo "no program in $run_folder: build the project first" >&2; exit 1; }
for tool in Xvfb xdotool xwininfo import convert; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed (bash scripts/setup test installs it)" >&2; exit 1; }
done
peer=$(command -v five-or-more || ls /usr/games/five-or-more 2>/dev/null || true)

work=$(mktemp -d "${TMPDIR:-/tmp}/morvessa-idle-XXXXXX")
xvfb_pid="" app_pid=""
stop() {  # stop PID: ends one process this script started, and reaps it
    [ -n "$1" ] || return 0
    kill "$1" 2>/dev/null
    for _ in $(seq 50); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$1" 2>/dev/null
    wait "$1" 2>/dev/null
}
trap 'stop "$app_pid"; stop "$xvfb_pid"; rm -rf "$work"' EXIT

display=""
first=${BENCH_DISPLAY:-90}
for n in $(seq "$first" $((first + 50))); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    # A black root, so that a window not drawn yet shows black.
    Xvfb ":$n" -screen 0 1024x768x24 -br -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        # Ours, not another program's that took the number at the same moment.
        [ "$(tr -d ' \n' 2>/dev/null <"/tmp/.X$n-lock")" = "$xvfb_pid" ] &&
            xwininfo -display ":$n" -root >/dev/null 2>&1 && display=":$n" && break
        sleep 0.1
    done
    [ -n "$display" ] && break
    stop "$xvfb_pid"; xvfb_pid=""
done
[ -n "$display" ] || { echo "no X server came up" >&2; exit 1; }
export DISPLAY=$display

now() { date +%s.%N; }
ticks() { awk '{print $14 + $15}' "$1" 2>/dev/null; }  # user + system time of a /proc stat file

# The app's largest visible window: its id and place in win_*.
read_window() {
    local id info best="" best_area=0
    for id in $(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null); do
        info=$(xwininfo -id "$id" 2>/dev/null) || continue
        local w h
        w=$(awk '/Width:/ {print $2}' <<<"$info") h=$(awk '/Height:/ {print $2}' <<<"$info")
        [ "$(awk '/Map State:/ {print $3}' <<<"$info")" = IsViewable ] || continue
        if [ $((w * h)) -gt "$best_area" ]; then
            best=$id best_area=$((w * h)) win_w=$w win_h=$h
            win_x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
            win_y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
        fi
    done
    [ -n "$best" ]
}
# The screen is grabbed once per look, and both points read from it in one go.
first_page_shown() {
    read_window || return 1
    import -window root "$work/screen.miff" 2>/dev/null || return 1
    local colours
    colours=$(convert "$work/screen.miff" -format \
        "%[pixel:p{$((win_x + 8)),$((win_y + 8))}] %[pixel:p{$((win_x + win_w - 9)),$((win_y + win_h - 9))}]" info: 2>/dev/null)
    [ -n "$colours" ] && ! grep -qE '(^| )(black|srgb\(0,0,0\)|rgb\(0,0,0\))( |$)' <<<"$colours"
}

# measure NAME: waits for the first page of the app just started (app_pid, started at $started),
# lets it settle, measures it over the span and sets the figures in fig_*.
measure() {
    fig_first="" fig_game="" fig_main="" fig_server="" fig_rss="" fig_threads="" fig_gl=""
    local deadline=$((SECONDS + 60))
    until first_page_shown; do
        if ! kill -0 "$app_pid" 2>/dev/null; then
            wait "$app_pid"
            echo "$1: ended with $? before its first page: $(tail -n 3 "$app_log" 2>/dev/null | tr '\n' ' ')" >&2
            app_pid=""
            return 1
        fi
        [ "$SECONDS" -lt "$deadline" ] || { echo "$1: no first page within 60 s" >&2; return 1; }
        sleep 0.01
    done
    fig_first=$(awk -v a="$started" -v b="$(now)" 'BEGIN { printf "%.2f", b - a }')
    [ -z "${BENCH_SHOTS:-}" ] || convert "$work/screen.miff" "$BENCH_SHOTS/first-page-${1//[^a-z-]/_}.png"
    sleep 3  # the first frames and the loading behind them
    local game0 main0 server0 game1 main1 server1
    game0=$(ticks "/proc/$app_pid/stat") main0=$(ticks "/proc/$app_pid/task/$app_pid/stat")
    server0=$(ticks "/proc/$xvfb_pid/stat")
    [ -n "$game0" ] || { echo "$1: ended at its first page" >&2; return 1; }
    sleep "$seconds"
    game1=$(ticks "/proc/$app_pid/stat") main1=$(ticks "/proc/$app_pid/task/$app_pid/stat")
    server1=$(ticks "/proc/$xvfb_pid/stat")
    [ -n "$game1" ] || { echo "$1: ended during the measurement" >&2; return 1; }
    local hz; hz=$(getconf CLK_TCK)
    percent() { awk -v t="$1" -v hz="$hz" -v s="$seconds" 'BEGIN { printf "%.2f", 100 * t / hz / s }'; }
    fig_game=$(percent $((game1 - game0))) fig_main=$(percent $((main1 - main0)))
    fig_server=$(percent $((server1 - server0)))
    fig_rss=$(awk '/^VmRSS:/ {printf "%.1f", $2 / 1024}' "/proc/$app_pid/status")
    fig_threads=$(find "/proc/$app_pid/task" -mindepth 1 -maxdepth 1 | wc -l)
    fig_gl=$(grep -cE 'swrast|llvmpipe|libLLVM|libGLX_mesa|_dri\.so' "/proc/$app_pid/maps")
    printf '%-22s first page %5ss   game %5s%% (main thread %5s%%)   X server %5s%%   %6s MB resident   %2s threads   %s OpenGL driver files\n' \
        "$1" "$fig_first" "$fig_game" "$fig_main" "$fig_server" "$fig_rss" "$fig_threads" "$fig_gl"
}

echo "main menu over $seconds s on Xvfb $display (1024 x 768, no window manager); % of one core"
declare -A game_first game_cpu game_server game_rss
for mode in $modes; do
    fullscreen=0
    [ "$mode" = fullscreen ] && fullscreen=1
    rm -rf "${work:?}/home" "${work:?}/run"
    mkdir -p "$work/home/config/Talvorin/Morvessa" "$work/home/runtime" "$work/home/cache" "$work/home/state"
    chmod 700 "$work/home/runtime"
    printf 'MORVESSA SETTINGS 1\ndword\tfullscreen\t%s\n' "$fullscreen" >"$work/home/config/Talvorin/Morvessa/Options"
    cp -r "$run_folder" "$work/run"
    rm -f "$work/run"/Log*.txt
    started=$(now)
    (cd "$work/run" && exec env -u DBUS_SESSION_BUS_ADDRESS HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" \
        XDG_RUNTIME_DIR="$work/home/runtime" XDG_CACHE_HOME="$work/home/cache" \
        XDG_STATE_HOME="$work/home/state" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
        ./morvessa >"$work/game.log" 2>&1) &
    app_log="$work/game.log"
    app_pid=$!
    if measure "morvessa, $mode"; then
        game_first[$mode]=$fig_first game_cpu[$mode]=$fig_game game_server[$mode]=$fig_server
        game_rss[$mode]=$fig_rss
    fi
    display_line=$(grep -h -m1 '^Display: ' "$work/run/Log000.txt" "$work/home/state"/*/Log000.txt \
        "$work/home/state"/*/*/Log000.txt 2>/dev/null | head -n 1)
    [ -n "$display_line" ] && echo "  ${display_line}"
    stop "$app_pid"; app_pid=""
done

[ -n "$peer" ] || { echo "five-or-more is not installed: no comparison (bash scripts/setup bench installs it)"; exit 0; }
rm -rf "${work:?}/home"
mkdir -p "$work/home/runtime"
chmod 700 "$work/home/runtime"
started=$(now)
env -u DBUS_SESSION_BUS_ADDRESS HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_CACHE_HOME="$work/home/cache" \
    XDG_DATA_HOME="$work/home/data" XDG_RUNTIME_DIR="$work/home/runtime" GSETTINGS_BACKEND=memory \
    NO_AT_BRIDGE=1 GDK_BACKEND=x11 "$peer" >"$work/peer.log" 2>&1 &
app_log="$work/peer.log"
app_pid=$!
measure "five-or-more, window" || exit 0
stop "$app_pid"; app_pid=""
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else printf "-" }'; }
for mode in $modes; do
    [ -n "${game_first[$mode]:-}" ] || continue
    printf 'morvessa %-10s / five-or-more: first page %s, game CPU %s, X server CPU %s, resident %s\n' "$mode" \
        "$(ratio "${game_first[$mode]}" "$fig_first")" "$(ratio "${game_cpu[$mode]}" "$fig_game")" \
        "$(ratio "${game_server[$mode]}" "$fig_server")" "$(ratio "${game_rss[$mode]}" "$fig_rss")"
done
