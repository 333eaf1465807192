# Presents, sourced by DesktopSessionTest.sh with its helpers. The accelerated renderer, forced
# (Xvfb then gets OpenGL's software rasteriser), is made without vsync and keeps the main menu's
# runner, which frames slowed to the retrace would switch off; without being forced, on an X
# server without a graphics card, the game loads no OpenGL driver at all.

# The log line that names how the game presents, and what it has mapped of OpenGL's drivers.
presentation_line() {
    local log; log=$(find "$work/run" "$work/home" -name 'Log000.txt' 2>/dev/null | head -n 1)
    [ -n "$log" ] && grep -m1 '^Display: ' "$log" | tr -d '\r'
}
opengl_files_mapped() {
    grep -E 'swrast|llvmpipe|libLLVM|libGLX_mesa|_dri\.so' "/proc/$game_pid/maps" | awk '{print $6}' | sort -u
}

# The strip of the screen the runner crosses (y 140 to 180 of the picture) changes from one moment
# to the next while it runs.
runner_strip() {
    read_window || return 1
    local y=$((win_y + 140 * win_h / 600)) h=$((40 * win_h / 600))
    import -display "$display" -window root -crop "${win_w}x$h+$win_x+$y" +repage "$work/strip-$1.png" 2>/dev/null
}
runner_moves() {
    runner_strip a && sleep 0.3 && runner_strip b || return 1
    [ "$(compare -metric AE "$work/strip-a.png" "$work/strip-b.png" null: 2>&1)" != 0 ]
}

# The game runs with AddressSanitizer, whose frames are several times slower.
sanitizer_build() { grep -q 'libasan' "/proc/$game_pid/maps" 2>/dev/null; }

presents_accelerated_without_vsync() {
    echo "== the accelerated renderer, forced: no vsync, the runner stays"
    start_desktop 0
    export SDL_RENDER_DRIVER=opengl
    start_game 0
    unset SDL_RENDER_DRIVER
    expect_window 800 600 "opengl in a window"
    local line; line=$(presentation_line)
    [ "$line" = "Display: opengl, presents at once" ] || fail "the renderer: \"$line\""
    echo "  $line"
    sleep 3  # past the frame-rate meter's first measurements
    if sanitizer_build; then
        echo "  the runner is not looked for: a sanitizer build's frame rate says nothing"
    else
        until_true 5 runner_moves || fail "the main menu's runner does not move after 3 s"
    fi
    shot "opengl-runner"
    click "${quit[@]}"
    expect_game_ends "Quit with opengl"
    cleanup
}

presents_without_opengl() {
    echo "== no graphics card: the window surface, no OpenGL driver loaded"
    start_desktop 0
    start_game 0
    expect_window 800 600 "window surface"
    local mapped; mapped=$(opengl_files_mapped)
    [ -z "$mapped" ] || fail "OpenGL driver files mapped at the main menu: $(echo $mapped)"
    local line; line=$(presentation_line)
    [ "$line" = "Display: window surface" ] || fail "the presentation: \"$line\""
    echo "  $line"
    sanitizer_build || until_true 5 runner_moves || fail "the main menu's runner does not move"
    shot "window-surface"
    click "${quit[@]}"
    expect_game_ends "Quit on the window surface"
    cleanup
}

command -v compare >/dev/null || fail "compare (imagemagick) is not installed"
presents_accelerated_without_vsync
presents_without_opengl
