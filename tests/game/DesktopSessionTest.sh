#!/usr/bin/env bash
# The built program on a real X server (Xvfb, 1024 x 768), with and without a window manager
# (openbox), driven with xdotool as a player would: quick clicks on what the screen shows, the
# options page's switch between window and full screen and back, closing the window, and the
# scenarios of desktop-session.d/. Each step leaves a screenshot in the output folder.
#
# Usage: DesktopSessionTest.sh RUN_FOLDER OUTPUT_FOLDER
# Exits 0 when every check holds, 1 on the first that fails, 77 (skipped) without Xvfb.
set -uo pipefail

run_folder=${1:?run folder}
out=${2:?output folder}

if ! command -v Xvfb >/dev/null; then
    echo "SKIPPED: Xvfb is not installed (bash scripts/setup installs it)"
    exit 77
fi
for tool in xdotool xwininfo xprop openbox import identify; do
    command -v "$tool" >/dev/null || { echo "FAILED: $tool is not installed"; exit 1; }
done

mkdir -p "$out"
rm -f "$out"/*.png
work=$(mktemp -d "${TMPDIR:-/tmp}/morvessa-desktop-XXXXXX")
xvfb_pid="" wm_pid="" game_pid="" display="" step=0

stop() {  # stop PID: ends one process this script started, and reaps it
    [ -n "$1" ] || return 0
    kill "$1" 2>/dev/null
    for _ in $(seq 50); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$1" 2>/dev/null
    wait "$1" 2>/dev/null
}
cleanup() {
    stop "$game_pid"; stop "${cover_pid:-}"; stop "$wm_pid"; stop "$xvfb_pid"
    game_pid="" cover_pid="" wm_pid="" xvfb_pid=""
}
trap 'cleanup; rm -rf "$work"' EXIT

fail() {
    echo "FAILED: $*"
    if [ -n "$display" ]; then
        shot "failure"
        echo "--- windows: $(xwininfo -display "$display" -root -tree | grep -c Morvessa) named Morvessa, focus on $(xdotool getwindowfocus getwindowname 2>&1)"
    fi
    local log
    for log in game.err openbox.log xvfb.log; do
        [ -s "$work/$log" ] && { echo "--- $log:"; tail -n 15 "$work/$log"; }
    done
    exit 1
}

# until SECONDS COMMAND...: true once the command succeeds, false when the time is up.
until_true() {
    local deadline=$((SECONDS + $1)); shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

shot() {
    step=$((step + 1))
    local file; file=$(printf '%s/%02d-%s.png' "$out" "$step" "$1")
    import -display "$display" -window root "$file" 2>/dev/null && echo "  screenshot $file"
}

# The colour of one pixel of the screen as "red,green,blue" (for example "0,0,0" for black).
pixel() {
    import -display "$display" -window root -crop "1x1+$1+$2" +repage txt:- 2>/dev/null |
        sed -n 's/^0,0: *(\([0-9]*,[0-9]*,[0-9]*\).*/\1/p'
}

# The server on :$1 answers and is the one this script started (its lock file holds our PID), not
# another program's that took the number at the same moment.
own_server_up() {
    kill -0 "$xvfb_pid" 2>/dev/null || return 1
    [ "$(tr -d ' \n' <"/tmp/.X$1-lock" 2>/dev/null)" = "$xvfb_pid" ] || return 1
    xwininfo -display ":$1" -root >/dev/null 2>&1
}
wm_running() {
    kill -0 "$wm_pid" 2>/dev/null && xprop -display "$display" -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window
}

# Starts Xvfb on the first free display from :90 up, and openbox when $1 is 1.
start_desktop() {
    local n
    for n in $(seq 90 140); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
        Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
        xvfb_pid=$!
        display=":$n"
        if until_true 10 own_server_up "$n"; then break; fi
        stop "$xvfb_pid"; xvfb_pid="" display=""  # taken meanwhile: the next number
    done
    [ -n "$display" ] || fail "no X server came up"
    export DISPLAY=$display  # for xdotool
    if [ "$1" = 1 ]; then
        openbox >"$work/openbox.log" 2>&1 &
        wm_pid=$!
        until_true 10 wm_running || fail "openbox did not come up"
    fi
}

# Starts the game from a copy of the run folder with its own settings and runtime folders; the
# option "fullscreen" is $1, or absent (the first run) when $1 is "none".
start_game() {
    rm -rf "${work:?}/home"
    mkdir -p "$work/home/config/Talvorin/Morvessa" "$work/home/runtime" "$work/home/cache" "$work/home/state"
    chmod 700 "$work/home/runtime"
    [ "$1" = none ] || printf 'MORVESSA SETTINGS 1\ndword\tfullscreen\t%s\n' "$1" >"$options"
    rm -rf "${work:?}/run"
    cp -r "$run_folder" "$work/run"
    rm -f "$work/run"/Log*.txt  # another run's log, which the waits below would read
    # Under AddressSanitizer the desktop's own libraries (D-Bus, the OpenGL driver unloaded at
    # exit) leave leaks that cannot be told apart from the game's; the headless runs of the program
    # check its own. Every other check stays on.
    (cd "$work/run" && exec env -u DBUS_SESSION_BUS_ADDRESS ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        DISPLAY="$display" HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" \
        XDG_RUNTIME_DIR="$work/home/runtime" XDG_CACHE_HOME="$work/home/cache" \
        XDG_STATE_HOME="$work/home/state" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
        ./morvessa >"$work/game.out" 2>"$work/game.err") &
    game_pid=$!
    wait_for_page Level_00_00 1 || fail "the main menu did not come up"
}

# How often the log (wherever the program writes it: in the copy or its own folders) says that the
# page LEVEL was entered.
page_count() {
    local log; log=$(find "$work/run" "$work/home" -name 'Log000.txt' 2>/dev/null | head -n 1)
    if [ -n "$log" ]; then grep -c "Change level to '$1'" "$log"; else echo 0; fi
}
page_reached() { [ "$(page_count "$1")" -ge "$2" ]; }
# wait_for_page LEVEL N: the page has been entered N times, and had a moment to be drawn.
wait_for_page() {
    until_true 20 page_reached "$1" "$2" || return 1
    sleep 0.5
}

# The game's one window: its id, and its place and size on the screen in `win_*`.
window_id() { xdotool search --name '^Morvessa$' 2>/dev/null; }
read_window() {
    local ids; ids=$(window_id)
    [ "$(echo "$ids" | grep -c .)" = 1 ] || return 1
    win_id=$ids
    local info; info=$(xwininfo -display "$display" -id "$win_id") || return 1
    win_x=$(echo "$info" | awk '/Absolute upper-left X/ {print $4}')
    win_y=$(echo "$info" | awk '/Absolute upper-left Y/ {print $4}')
    win_w=$(echo "$info" | awk '/Width:/ {print $2}')
    win_h=$(echo "$info" | awk '/Height:/ {print $2}')
    win_map=$(echo "$info" | awk '/Map State:/ {print $3}')
}
# The window is the only one, shown (not minimised, not hidden) and of the given size.
window_shown() {
    read_window || return 1
    [ "$win_map" = IsViewable ] && [ "$win_w" = "$1" ] && [ "$win_h" = "$2" ] || return 1
    ! xprop -display "$display" -id "$win_id" _NET_WM_STATE WM_STATE | grep -q -e _NET_WM_STATE_HIDDEN -e Iconic
}
expect_window() {  # expect_window WIDTH HEIGHT WHAT
    until_true 10 window_shown "$1" "$2" ||
        fail "$3: no viewable ${1}x$2 window (got ${win_w:-?}x${win_h:-?} ${win_map:-none}) $(xprop -display "$display" -id "${win_id:-0}" _NET_WM_STATE WM_STATE 2>/dev/null | tr '\n' ' ')"
}

# click X Y: a quick click where the picture's pixel (X, Y) of 800 x 600 is on the screen.
click() {
    read_window || fail "no window to click"
    local sx=$((win_x + $1 * win_w / 800)) sy=$((win_y + $2 * win_h / 600))
    xdotool mousemove "$sx" "$sy" sleep 0.2 click 1
}

game_gone() { ! kill -0 "$game_pid" 2>/dev/null; }
expect_game_ends() {
    until_true 15 game_gone || fail "$1: the game is still running"
    wait "$game_pid"; local code=$?
    game_pid=""
    [ "$code" = 0 ] || fail "$1: the game ended with $code"
}

# Alt+F4 as a player presses it, on the window made active; pressed once more if the first press
# found the desktop busy and nothing came of it.
close_window() {
    for _ in 1 2; do
        wm_running || fail "openbox is no longer running"
        read_window || fail "no window to close"
        xdotool windowactivate --sync "$win_id" key alt+F4 || fail "the window could not be made active"
        until_true 8 game_gone && return 0
        echo "  Alt+F4 pressed again: focus on $(xdotool getwindowfocus getwindowname 2>&1)"
    done
}

expect_option() {  # expect_option NAME VALUE
    grep -q "^dword	$1	$2\$" "$options" || fail "option $1 is not $2: $(tr '\n' ' ' <"$options" 2>/dev/null)"
}

# Where the pages' items are on the 800 x 600 picture.
quit=(398 408) options_item=(399 330) fullscreen_switch=(537 328) save_and_return=(397 529)

# Options, the full-screen switch, "Save and return": the window made anew in the other mode.
switch_mode() {  # switch_mode MAIN_MENU_VISITS NEW_VALUE
    local options_visits=$(($(page_count Level_00_03) + 1))
    click "${options_item[@]}"
    wait_for_page Level_00_03 "$options_visits" || fail "the options page did not open"
    click "${fullscreen_switch[@]}"
    until_true 5 grep -q "^dword	fullscreen	$2\$" "$options" || fail "the switch did not store fullscreen $2"
    shot "options-fullscreen-$2"
    click "${save_and_return[@]}"
    wait_for_page Level_00_00 "$1" || fail "the main menu did not come back after the switch"
}

# The picture reaches the screen's corners (800 x 600 fills 1024 x 768 exactly) once it is drawn.
corners_drawn() {
    local colour
    for colour in "$(pixel 2 2)" "$(pixel 1021 765)"; do
        [ -n "$colour" ] && [ "$colour" != 0,0,0 ] || return 1
    done
}
expect_covers_screen() {
    expect_window 1024 768 "$1"
    if [ "$win_x" != 0 ] || [ "$win_y" != 0 ]; then fail "$1: the window is at $win_x,$win_y"; fi
    until_true 10 corners_drawn || fail "$1: the screen's corners stay black ($(pixel 2 2); $(pixel 1021 765))"
    shot "$2"
}

options="$work/home/config/Talvorin/Morvessa/Options"

# Two runs in one folder with a screenshot each leave two pictures: the second run counts from 0
# again and passes over the name the first one took. Without a window manager, since desktops
# often keep Print Screen for themselves (openbox's default set-up starts its own screenshot
# program on it, and the game never sees the key).
screenshots_of_two_runs() {
    echo "== without a window manager: two runs in one folder, a screenshot in each"
    local first="$work/first-run" source=$run_folder
    start_desktop 0
    start_game 0
    expect_window 800 600 "first run"
    press_print_screen screen0000.jpg "first run"
    click "${quit[@]}"
    expect_game_ends "Quit after the first screenshot"
    rm -rf "$first"
    mv "$work/run" "$first"
    run_folder=$first  # the second run starts in the folder as the first one left it
    start_game 0
    run_folder=$source
    expect_window 800 600 "second run"
    press_print_screen screen0001.jpg "second run"
    click "${quit[@]}"
    expect_game_ends "Quit after the second screenshot"
    local pictures; pictures=$(cd "$work/run" && echo screen*.jpg)
    [ "$pictures" = "screen0000.jpg screen0001.jpg" ] || fail "two runs left the pictures $pictures"
    cmp -s "$first/screen0000.jpg" "$work/run/screen0000.jpg" || fail "the second run changed screen0000.jpg"
    local picture
    for picture in screen0000.jpg screen0001.jpg; do
        [ "$(identify -format '%m %wx%h' "$work/run/$picture" 2>&1)" = "JPEG 800x600" ] ||
            fail "$picture is not an 800x600 picture: $(identify "$work/run/$picture" 2>&1)"
        cp "$work/run/$picture" "$out/game-$picture" && echo "  the game's $out/game-$picture"
    done
    cleanup
}
# press_print_screen NAME WHAT: Print Screen pressed over the window saves the picture NAME.
press_print_screen() {
    read_window || fail "$2: no window for Print Screen"
    xdotool mousemove $((win_x + 400)) $((win_y + 300)) sleep 0.2 key Print
    until_true 10 test -s "$work/run/$1" || fail "$2: Print Screen saved no $1 ($(cd "$work/run" && echo screen*))"
}

echo "== without a window manager, first run: full screen, to a window and back, Quit"
start_desktop 0
start_game none
expect_covers_screen "first run" "bare-fullscreen"
switch_mode 2 0
expect_window 800 600 "to a window"
shot "bare-window"
switch_mode 3 1
expect_covers_screen "back to full screen" "bare-fullscreen-again"
click "${quit[@]}"
expect_game_ends "Quit in full screen"
expect_option fullscreen 1
cleanup

echo "== without a window manager, in a window: a quick click on Quit"
start_desktop 0
start_game 0
expect_window 800 600 "window"
shot "bare-window-start"
click "${quit[@]}"
expect_game_ends "Quit in a window"
cleanup

echo "== with openbox: a window, to full screen and back, closed with Alt+F4"
start_desktop 1
start_game 0
expect_window 800 600 "window under openbox"
shot "openbox-window"
switch_mode 2 1
expect_covers_screen "full screen under openbox" "openbox-fullscreen"
switch_mode 3 0
expect_window 800 600 "back to a window under openbox"
shot "openbox-window-again"
close_window
expect_game_ends "closing the window"
expect_option fullscreen 0
expect_option SoundVolume 100
expect_option MusicVolume 100
cleanup

screenshots_of_two_runs

# More scenarios, one a file in desktop-session.d/ beside this script, run in the order of their
# names with the helpers above: each starts its own desktop (start_desktop, start_game), checks
# with fail, and ends with cleanup.
for scenario in "$(dirname "${BASH_SOURCE[0]}")"/desktop-session.d/*.sh; do
    [ -e "$scenario" ] || continue
    echo "== $(basename "$scenario" .sh)"
    # shellcheck source=/dev/null
    source "$scenario"
done

echo "PASSED"
