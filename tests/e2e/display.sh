# Sourced by the end-to-end tests: a private session bus and X display with a window manager, gone on
# exit, and the test server's shop database. Each wait ends at its event; its deadline of a minute
# holds on a small, busy machine and only a failure waits it out.
# Needs: dbus-daemon, Xvfb, openbox, xdotool, x11-utils (and strace for arguments-ignored.sh).

e2e_cleanup_steps=()
e2e_cleanup() {
    local i
    for ((i = ${#e2e_cleanup_steps[@]} - 1; i >= 0; i--)); do eval "${e2e_cleanup_steps[i]}" || true; done
}
trap e2e_cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# The test server's shop database: statements as root over its socket.
require_test_server() {
    [[ -S ${MYSQL_UNIX_PORT:-} ]] || fail "MYSQL_UNIX_PORT must name the test server's socket (run scripts/test)"
}
sql() { mariadb --no-defaults --socket="$MYSQL_UNIX_PORT" --user=root --batch --skip-column-names -e "$1"; }

# Starts a session bus of the test's own and exports its address, so that nothing the program
# does autolaunches a bus that outlives the test (dbus-x11 does that when no bus is given).
start_session_bus() {
    local dir=$1 address
    mkfifo "$dir/bus"
    dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$dir/bus" >"$dir/bus.log" 2>&1 &
    local bus=$!
    e2e_cleanup_steps+=("kill $bus; wait $bus 2>/dev/null")
    read -r -t 60 address <"$dir/bus" || fail "dbus-daemon did not start: $(cat "$dir/bus.log")"
    export DBUS_SESSION_BUS_ADDRESS=$address
}

# Starts a session bus and Xvfb on a display it picks itself, without a window manager; exports
# DISPLAY and sets display_dir, a directory for the display's logs. With a directory given, Xvfb
# keeps the screen's pixels in DIR/Xvfb_screen0 (XWD format), for comparing what is shown.
# -noreset: an X server resets when its last client leaves and drops every client still
# connecting, so a probe that ends while the window manager connects would end it too.
start_display_server() {
    local screen_file=()
    display_dir=$(mktemp -d)
    e2e_cleanup_steps+=("rm -rf '$display_dir'")
    start_session_bus "$display_dir"
    mkfifo "$display_dir/display"
    [[ $# -gt 0 ]] && screen_file=(-fbdir "$1")
    Xvfb -displayfd 3 -noreset -screen 0 1280x800x24 -nolisten tcp "${screen_file[@]}" 3>"$display_dir/display" \
        >"$display_dir/xvfb.log" 2>&1 &
    local xvfb=$!
    e2e_cleanup_steps+=("kill $xvfb; wait $xvfb 2>/dev/null")
    local number
    read -r -t 60 number <"$display_dir/display" || fail "Xvfb did not start: $(cat "$display_dir/xvfb.log")"
    export DISPLAY=:$number
    settle_keymap
}

# At the first key xdotool sends, the X server changes the keyboard map and tells every client;
# openbox then drops and retakes its key bindings, and an Alt+F4 that lands meanwhile reaches the
# window as a plain key (the close that was lost on busy machines). One key sent before any client
# connects makes that change while nobody listens.
settle_keymap() {
    xdotool key shift || fail "xdotool cannot type on display $DISPLAY"
}

# start_display_server, then openbox.
start_display() {
    start_display_server "$@"
    openbox >"$display_dir/openbox.log" 2>&1 &
    window_manager=$!
    e2e_cleanup_steps+=("kill $window_manager; wait $window_manager 2>/dev/null")
    # openbox owns the WM selection once it manages the screen
    for _ in $(seq 600); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        kill -0 "$window_manager" 2>/dev/null || fail "openbox ended: $(cat "$display_dir/openbox.log"); Xvfb: $(cat "$display_dir/xvfb.log")"
        sleep 0.1
    done
    fail "openbox did not start: $(cat "$display_dir/openbox.log")"
}

# Prints the id of the first window whose name matches the regular expression, waiting up to 60 s.
wait_for_window() {
    local id
    for _ in $(seq 600); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
        [[ -n $id ]] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# Prints the window's outer place and size, the window manager's frame included: "X,Y WxH".
outer_geometry() {
    local info left right top bottom
    info=$(xwininfo -id "$1")
    read -r left right top bottom < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //; s/,//gp')
    [[ $bottom =~ ^[0-9]+$ ]] || return 1   # not framed yet
    field() { sed -n "s/^ *$1: *//p" <<<"$info"; }
    echo "$(($(field 'Absolute upper-left X') - left)),$(($(field 'Absolute upper-left Y') - top))" \
        "$(($(field Width) + left + right))x$(($(field Height) + top + bottom))"
}

# Waits (up to 60 s) until the window's outer place and size are the ones given, and sets outer to
# the last one read: a window manager frames and places a window in steps.
wait_for_outer_geometry() {
    for _ in $(seq 300); do
        outer=$(outer_geometry "$1") || outer="not framed"
        [[ $outer == "$2" ]] && return 0
        sleep 0.2
    done
    return 1
}

# Waits (up to 60 s) until the window has the keyboard focus and openbox has taken it as its active
# window: the one its Alt+F4 closes. Until openbox has seen the focus arrive, its Alt+F4 closes
# nothing, and a key sent then is lost.
wait_for_focus() {
    for _ in $(seq 600); do
        [[ $(xdotool getwindowfocus 2>/dev/null) == "$1" && $(xdotool getactivewindow 2>/dev/null) == "$1" ]] && return 0
        sleep 0.1
    done
    fail "window $1 never got the focus: $(key_holders)"
}

# Who has the keys, for a failure: the focus, openbox's active window, and whether openbox runs.
key_holders() {
    local wm=ended
    [[ -n ${window_manager:-} ]] && kill -0 "$window_manager" 2>/dev/null && wm=running
    echo "focus $(xdotool getwindowfocus 2>&1), active $(xdotool getactivewindow 2>&1), openbox $wm"
}

# Waits for a background process of this shell and sets exit_status (124 when it did not end in 60 s).
wait_for_exit() {
    exit_status=124
    for _ in $(seq 600); do
        if ! kill -0 "$1" 2>/dev/null; then
            exit_status=0
            wait "$1" || exit_status=$?
            return 0
        fi
        sleep 0.1
    done
    kill "$1" 2>/dev/null
}
