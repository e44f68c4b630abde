#!/usr/bin/env bash
# Runs a program with nothing standing in for SDL: its window opens on a virtual X display, real key
# events pause it and take a screenshot, and the window must show just what that screenshot holds.
# The picture must come to have, and keep, more than one colour in its upper three quarters.
#   window_test.sh EXECUTABLE [argument..]
set -euo pipefail
executable=$1
shift
name=$(basename "$executable")
folder=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; wait; rm -rf "$folder"' EXIT

"$(dirname "$0")/../scripts/firmware" "$folder"
# The program finds its folder from its own file, so it needs a link of the file itself or a copy.
ln "$executable" "$folder/$name" 2>/dev/null || cp "$executable" "$folder/$name"
cd "$folder"

# await WHAT COMMAND...
await() {
    local what=$1 deadline=$((SECONDS + 200))
    shift
    while ((SECONDS < deadline)); do
        "$@" >/dev/null 2>&1 && return
        sleep 0.1
    done
    echo "$name: waited in vain for $what" >&2
    exit 1
}

has_title() {
    window=$(xdotool search --name "^$name .*$1")
}

shows_a_picture() {
    [ "$(import -silent -window "$window" -crop 100%x75%+0+0 -format %k info:)" -gt 1 ]
}

shows_the_screenshot() {
    import -silent -window "$window" window.png && compare -metric AE window.png 00000001.bmp null:
}

# SDL can sleep through a signal that comes just as it starts to wait; any key wakes it.
has_quit() {
    xdotool key Shift_L
    ! kill -0 "$program"
}

# Left to itself the server resets, and turns the program away, whenever xdotool was its only client.
Xvfb -noreset -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>display 2>/dev/null &
await "the display" test -s display
export DISPLAY=:$(<display)

# The X libraries keep memory until the process ends, which is no leak of ours.
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy SDL_FRAMEBUFFER_ACCELERATION=0 DBUS_SESSION_BUS_ADDRESS=disabled: \
    ASAN_OPTIONS=detect_leaks=0 "./$name" "$@" &
program=$!

await "the window" has_title '%$'
await "a picture" shows_a_picture
xdotool windowfocus --sync "$window" key Pause
await "the pause" has_title 'PAUSED$'
xdotool key F12
await "the screenshot to match the window" shows_the_screenshot

kill -TERM $program # which SDL turns into a request to quit
await "the program to quit" has_quit
wait $program
grep -q '^palette 2$' ".${name}rc"
