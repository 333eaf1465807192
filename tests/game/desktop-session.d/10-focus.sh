# Sourced by DesktopSessionTest.sh, with its helpers. Another window takes the focus from the
# game, in a window and in full screen, with and without a window manager. With openbox the game
# minimises and comes back when openbox activates it; without one it stays where it is, and
# shows again what the other window covered once that window closes, before any click. Either
# way it comes back whole and answers the next click. The game's window class is the desktop
# entry's.

source "$(dirname "${BASH_SOURCE[0]}")/other-window.bash"

# focus_scenario WM FULLSCREEN NAME
focus_scenario() {
    local size=(800 600) visits
    [ "$2" = 1 ] && size=(1024 768)
    start_desktop "$1"
    start_game "$2"
    expect_window "${size[@]}" "$3: the game"
    local class want
    class=$(xprop -display "$display" -id "$win_id" WM_CLASS)
    want=$(sed -n 's/^StartupWMClass=//p' "$(dirname "${BASH_SOURCE[0]}")/../../../packaging/org.example.morvessa.desktop")
    [ -n "$want" ] && [ "$class" = "WM_CLASS(STRING) = \"$want\", \"$want\"" ] ||
        fail "$3: the window's class is not the desktop entry's $want: $class"
    local before="$work/area-before.png"
    import -display "$display" -window root -crop "$cover_area" +repage "$before" 2>/dev/null
    visits=$(($(page_count Level_00_00) + 1))

    open_cover
    [ "$1" = 1 ] || xdotool windowfocus --sync "$cover_id" || fail "$3: the other window took no focus"
    until_true 5 focus_on "$cover_id" || fail "$3: the other window has not the focus"
    shot "$3-covered"
    if [ "$1" = 1 ]; then
        until_true 5 window_iconic || fail "$3: the game did not minimise"
        xdotool windowactivate --sync "$win_id" || fail "$3: openbox did not activate the game"
        expect_window "${size[@]}" "$3: the game brought back"
    else
        stop "$cover_pid"
        cover_pid=""
        until_true 5 eval '! cover_shown' || fail "$3: the other window did not close"
    fi
    sleep 0.5
    shot "$3-back"
    expect_area_as_before "$before" "$3"
    # Without a window manager nothing gave the game the focus: a click on an empty place does.
    [ "$1" = 1 ] || click 700 120
    wait_for_page Level_00_00 "$visits" || fail "$3: the game did not become active again"
    click "${options_item[@]}"
    wait_for_page Level_00_03 1 || fail "$3: the click on Options was not answered"
    shot "$3-answers"
    cleanup
}

focus_scenario 0 0 focus-bare-window
focus_scenario 0 1 focus-bare-fullscreen
focus_scenario 1 0 focus-openbox-window
focus_scenario 1 1 focus-openbox-fullscreen
