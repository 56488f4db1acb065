#!/usr/bin/env bash
# Under a window manager that offers to tell a window's frame beforehand and never does, the real
# program still shows its window, and fits its outer size to the frame once it is mapped.
set -euo pipefail
tarsilo=$1
window_manager=$2
. "$(dirname "$0")/display.sh"
require_test_server
sql "drop database if exists toko_1_3; create database toko_1_3;
     create table toko_1_3.setup_perusahaan (kode varchar(10) primary key, urlserver varchar(200));"
e2e_cleanup_steps+=("sql 'drop database if exists toko_1_3'")

start_display_server
mkfifo "$display_dir/manager"
"$window_manager" >"$display_dir/manager" 2>"$display_dir/manager.log" &
manager=$!
e2e_cleanup_steps+=("kill $manager; wait $manager 2>/dev/null")
exec 4<"$display_dir/manager"
read -r -t 60 line <&4 && [[ $line == ready ]] || fail "the silent window manager did not start: $(cat "$display_dir/manager.log")"

"$tarsilo" &
program=$!
e2e_cleanup_steps+=("kill $program 2>/dev/null")
read -r -t 60 line <&4 && [[ $line == unanswered* ]] || fail "the program never asked for its frame"
window=$(wait_for_window '^Tarsilo$') || fail "the main window did not appear"
wait_for_outer_geometry "$window" "196,132 681x371" || fail "window frame at $outer"
kill -0 "$program" || fail "the program ended"
echo "frame asked for and never told; window at $outer"
