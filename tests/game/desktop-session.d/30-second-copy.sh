# Sourced by DesktopSessionTest.sh, with its helpers. The game runs, another window has the focus
# (with openbox the game is minimised), and the player starts the game again. The second copy ends
# with 0 after one line on standard error, and the running one comes to the front with the focus,
# restored and whole, and answers a click.

source "$(dirname "${BASH_SOURCE[0]}")/other-window.bash"

# A second copy started as the first was: in its folder, with its environment.
second_copy() {
    local vars
    mapfile -d '' vars <"/proc/$game_pid/environ" || fail "the game's environment cannot be read"
    (cd "$work/run" && exec timeout 20 env -i "${vars[@]}" ./morvessa >"$work/second.out" 2>"$work/second.err")
}

# second_copy_scenario WM NAME
second_copy_scenario() {
    start_desktop "$1"
    start_game 0
    expect_window 800 600 "$2: the game"
    local before="$work/area-before.png"
    import -display "$display" -window root -crop "$cover_area" +repage "$before" 2>/dev/null
    open_cover
    [ "$1" = 1 ] || xdotool windowfocus --sync "$cover_id" || fail "$2: the other window took no focus"
    until_true 5 focus_on "$cover_id" || fail "$2: the other window has not the focus"
    [ "$1" = 0 ] || until_true 5 window_iconic || fail "$2: the game did not minimise"
    shot "$2-covered"

    second_copy
    local code=$?
    [ "$code" = 0 ] || fail "$2: the second copy ended with $code"
    [ "$(wc -l <"$work/second.err")" = 1 ] && [ ! -s "$work/second.out" ] ||
        fail "$2: the second copy did not say one line: $(head -c 300 "$work/second.err")"
    kill -0 "$game_pid" 2>/dev/null || fail "$2: the first copy ended"
    expect_window 800 600 "$2: the first copy brought to the front"
    until_true 5 focus_on "$win_id" || fail "$2: the first copy has not the focus"
    sleep 0.5
    shot "$2-front"
    expect_area_as_before "$before" "$2: in front of the other window"
    click "${options_item[@]}"
    wait_for_page Level_00_03 1 || fail "$2: the click on Options was not answered"
    cleanup
}

second_copy_scenario 1 second-copy-openbox
second_copy_scenario 0 second-copy-bare
