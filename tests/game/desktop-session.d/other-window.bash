# Sourced by the scenarios of desktop-session.d that put another window over the game: that
# window (an xmessage), and the checks around it.

for tool in xmessage compare; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
done

# Where the other window lies on the screen, and the part of the screen it covers with its border.
cover_geometry=300x150+200+200 cover_area=310x160+195+195

# The covered part of the screen differs from the picture taken before in fewer than 8000 of its
# 49600 pixels, room for the menu's runner (54 x 40) to have left it and come into it: nothing of
# the other window (45000 pixels) is left.
expect_area_as_before() {  # expect_area_as_before BEFORE.png WHAT
    local now="$work/area-now.png" differ
    import -display "$display" -window root -crop "$cover_area" +repage "$now" 2>/dev/null
    differ=$(compare -metric AE -fuzz 8% "$1" "$now" null: 2>&1 | cut -d' ' -f1)
    [ -n "$differ" ] && [ "${differ%.*}" -lt 8000 ] 2>/dev/null ||
        fail "$2: $differ pixels of the covered area differ from before"
}

# The other window, once it is shown: its PID in cover_pid, its id in cover_id.
open_cover() {
    xmessage -display "$display" -geometry "$cover_geometry" cover >/dev/null 2>&1 &
    cover_pid=$!
    until_true 10 cover_shown || fail "the other window did not come up"
}
cover_shown() {
    cover_id=$(xdotool search --name '^xmessage$' 2>/dev/null | head -n 1)
    [ -n "$cover_id" ] && xwininfo -display "$display" -id "$cover_id" | grep -q IsViewable
}
focus_on() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
window_iconic() { xprop -display "$display" -id "$win_id" WM_STATE | grep -q Iconic; }
