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

# The screen once it has stopped changing.
settled_screen() {
    local previous=$work/previous
    cp "$screen" "$previous"
    for _ in $(seq 50); do
        sleep 0.2
        cp "$screen" "$1"
        cmp -s "$1" "$previous" && return 0
        cp "$1" "$previous"
    done
    fail "the screen never settles"
}

# Runs the program with the arguments given, under strace for every file it names; leaves the
# settled screen in $work/shown and the file names in $work/files.
run_program() {
    # LeakSanitizer cannot work under ptrace (sanitizer builds); the other tests look for leaks.
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        strace -f -qq -e trace=%file -o "$work/files" "$tarsilo" "$@" &
    local tracer=$!
    e2e_cleanup_steps+=("pkill -P $tracer 2>/dev/null; kill $tracer 2>/dev/null")
    local window
    window=$(wait_for_window '^Tarsilo$') || fail "no window with arguments: $*"
    wait_for_focus "$window"
    place=$(outer_geometry "$window")
    settled_screen "$work/shown"
    xdotool key alt+F4
    wait_for_exit "$tracer"
    [[ $exit_status == 0 ]] || fail "exit status $exit_status with arguments: $*"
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
for _ in $(seq 100); do
    [[ $(sessions) == 1 ]] && break
    sleep 0.1
done
[[ $(sessions) == 1 ]] || fail "no connection from the program on the offscreen platform"
sleep 1
kill -0 "$program" || fail "the program ended on the offscreen platform"
[[ -z $(xdotool search --name '^Tarsilo$' 2>/dev/null) ]] || fail "a window on the display despite QT_QPA_PLATFORM=offscreen"
kill "$program"
wait "$program" || true
echo "QT_QPA_PLATFORM=offscreen with arguments '-platform xcb': connected, no window on the display"
