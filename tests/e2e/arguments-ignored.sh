#!/usr/bin/env bash
# The real program ignores its arguments, the toolkit's own options among them: with each list
# below it shows its window at its place with the very pixels of a start without arguments, and it
# never touches a file named on the command line. Alt+F4 ends each run with 0.
set -euo pipefail
tarsilo=$1
. "$(dirname "$0")/display.sh"
require_test_server
sql "drop database if exists toko_1_3; create database toko_1_3;
     create table toko_1_3.setup_perusahaan (kode varchar(10) primary key, urlserver varchar(200));"
e2e_cleanup_steps+=("sql 'drop database if exists toko_1_3'")

work=$(mktemp -d)
e2e_cleanup_steps+=("rm -rf '$work'")
mkdir "$work/screen"
# Were it read, this would repaint the whole window.
style_sheet=$work/look.qss
echo 'QWidget { background: #ff0000; color: #00ff00; font-size: 30px; }' >"$style_sheet"

start_display "$work/screen"
screen=$work/screen/Xvfb_screen0

# The screen once it has not changed for a second.
settled_screen() {
    local previous=$work/previous
    local same=0
    cp "$screen" "$previous"
    for _ in $(seq 100); do
        sleep 0.2
        cp "$screen" "$1"
        if cmp -s "$1" "$previous"; then
            same=$((same + 1))
            [[ $same == 5 ]] && return 0
        else
            same=0
        fi
        cp "$1" "$previous"
    done
    fail "the screen never settles"
}

# Waits (up to 60 s) for the screen to show the pixels of the start without arguments; leaves the
# last screen read in $1.
wait_for_designed_screen() {
    for _ in $(seq 300); do
        cp "$screen" "$1"
        cmp -s "$1" "$work/designed" && return 0
        sleep 0.2
    done
    return 1
}

# Whether the process holds a connection to this display's X server: the peer of one of its
# sockets is the server's socket.
connected_to_display() {
    local peer
    for peer in $(ss -xpH | awk -v pid="pid=$1," 'index($0, pid) { print $8 }'); do
        awk -v inode="$peer" -v name="/tmp/.X11-unix/X${DISPLAY#:}" \
            '$7 == inode && index($8, name) { found = 1 } END { exit !found }' /proc/net/unix && return 0
    done
    return 1
}

# Ends the tracer once the traced program has ended (strace -f would also wait for any process the
# program left behind) and sets exit_status from the program's last line in the trace. Fails when a
# process the program started is still running, and ends it.
wait_for_traced_exit() {
    local tracer=$1 program=$2 line left
    exit_status=124
    for _ in $(seq 600); do
        kill -0 "$program" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$program" 2>/dev/null && return 0
    left=$(sed -n 's/^\([0-9]*\) .*/\1/p' "$work/files" | sort -u | while read -r pid; do
        [[ $pid != "$program" ]] && kill -0 "$pid" 2>/dev/null && echo "$pid $(cat "/proc/$pid/cmdline" | tr '\0' ' ')"
    done || true)
    kill "$tracer" 2>/dev/null || true
    wait "$tracer" 2>/dev/null || true
    if [[ -n $left ]]; then
        kill $(cut -d' ' -f1 <<<"$left") 2>/dev/null || true
        fail "the program left running: $left"
    fi
    line=$(grep -E "^$program +\+\+\+ (exited with|killed by)" "$work/files" | tail -1)
    [[ $line =~ exited\ with\ ([0-9]+) ]] && exit_status=${BASH_REMATCH[1]} || exit_status="'${line#* }'"
}

# Runs the program with the arguments given, under strace for every file it names; leaves its
# outer geometry in $place, the screen it shows in $work/shown and the file names in $work/files.
# Without $work/designed the screen is taken once it has stopped changing.
run_program() {
    # LeakSanitizer cannot work under ptrace (sanitizer builds); the other tests look for leaks.
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        strace -f -q -e trace=%file -o "$work/files" "$tarsilo" "$@" &
    local tracer=$!
    e2e_cleanup_steps+=("pkill -P $tracer 2>/dev/null; kill $tracer 2>/dev/null; wait $tracer 2>/dev/null")
    local window program
    window=$(wait_for_window '^Tarsilo$') || fail "no window with arguments: $*"
    program=$(pgrep -P "$tracer") || fail "strace runs no program"
    connected_to_display "$program" || fail "the program has no connection to the display"
    wait_for_focus "$window"
    wait_for_outer_geometry "$window" "196,132 681x371" || true
    place=$outer
    if [[ -f $work/designed ]]; then
        wait_for_designed_screen "$work/shown" || true
    else
        settled_screen "$work/shown"
    fi
    xdotool key alt+F4
    wait_for_traced_exit "$tracer" "$program"
    [[ $exit_status == 0 ]] || fail "exit status $exit_status with arguments: $*; $(key_holders)"
    grep -q 'libmariadb' "$work/files" || fail "strace saw no file the program opens"
}

run_program
[[ $place == "196,132 681x371" ]] || fail "window frame at $place without arguments"
cp "$work/shown" "$work/designed"

cases=(
    "-qwindowgeometry|300x200+10+10"
    "-reverse"
    "-style|windows"
    "-stylesheet|$style_sheet"
    "-platform|offscreen"
    "--help"
    "tarsilo"
    ""
    "-reverse|-style|windows|-stylesheet|$style_sheet|-qwindowgeometry|300x200+10+10"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r -a arguments <<<"$entry"
    [[ -n $entry ]] || arguments=("")
    shown_as="${arguments[*]@Q}"
    run_program "${arguments[@]}"
    [[ $place == "196,132 681x371" ]] || fail "window frame at $place with arguments $shown_as"
    cmp -s "$work/shown" "$work/designed" || fail "the window looks different with arguments $shown_as"
    # The program's own start names it among its arguments; no call after that may.
    touched=$(grep -vE '^[0-9]+ +execve\(' "$work/files" | grep -F "$style_sheet" || true)
    [[ -z $touched ]] || fail "with arguments $shown_as: $touched"
    echo "arguments $shown_as: window at $place, as designed, no file named"
done

# The toolkit's environment still decides: an offscreen platform there, xcb named in vain as an
# argument, and the program runs with its connection open but shows nothing on this display.
QT_QPA_PLATFORM=offscreen "$tarsilo" -platform xcb &
program=$!
e2e_cleanup_steps+=("kill $program 2>/dev/null")
sessions() { sql "select count(*) from information_schema.processlist where db = 'toko_1_3'"; }
for _ in $(seq 600); do
    [[ $(sessions) == 1 ]] && break
    sleep 0.1
done
[[ $(sessions) == 1 ]] || fail "no connection from the program on the offscreen platform"
# On xcb the display is opened before the program connects to the server.
connected_to_display "$program" && fail "the program is connected to the display despite QT_QPA_PLATFORM=offscreen"
[[ -z $(xdotool search --name '^Tarsilo$' 2>/dev/null) ]] || fail "a window on the display despite QT_QPA_PLATFORM=offscreen"
kill "$program" 2>/dev/null || true
status=0
wait "$program" || status=$?
[[ $status == 143 ]] || fail "the program ended on the offscreen platform before it was stopped (status $status)"
echo "QT_QPA_PLATFORM=offscreen with arguments '-platform xcb': connected, no window on the display"
