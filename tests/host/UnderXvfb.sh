#!/usr/bin/env bash
# Runs a command with an X server of its own: Xvfb on the first free display from :150 up, named to
# the command in DISPLAY and MORVESSA_TEST_X_DISPLAY. Exits 77 (skipped) where Xvfb is missing.
# Under the leak checker, the leaks of D-Bus that SDL's video start leaves are not counted.
# Usage: UnderXvfb.sh COMMAND [ARGUMENT...]
set -u
command -v Xvfb >/dev/null || { echo "Xvfb is not installed: skipped"; exit 77; }
xvfb_pid=""
trap '[ -z "$xvfb_pid" ] || { kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; }' EXIT
for n in $(seq 150 199); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        # Ours, not another program's that took the number at the same moment.
        if [ "$(tr -d ' \n' 2>/dev/null <"/tmp/.X$n-lock")" = "$xvfb_pid" ] && [ -e "/tmp/.X11-unix/X$n" ]; then
            # Away from the desktop's message bus, and with its library's leaks not counted.
            env -u DBUS_SESSION_BUS_ADDRESS DISPLAY=":$n" MORVESSA_TEST_X_DISPLAY=":$n" \
                LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "$0")/x-server-lsan.supp" "$@"
            exit
        fi
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
done
echo "no X server came up" >&2
exit 1
