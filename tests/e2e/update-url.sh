#!/usr/bin/env bash
# The real program on a real X server: opens its window, Space writes the URL, Alt+F4 ends it with 0.
set -euo pipefail
tarsilo=$1
. "$(dirname "$0")/display.sh"
require_test_server
sql "drop database if exists toko_1_3; create database toko_1_3;
     create table toko_1_3.setup_perusahaan (kode varchar(10) primary key, nama varchar(60), urlserver varchar(200));
     insert into toko_1_3.setup_perusahaan values ('T01', 'Toko Satu', 'http://old.example:8000');"
e2e_cleanup_steps+=("sql 'drop database if exists toko_1_3'")

start_display
"$tarsilo" &
program=$!
e2e_cleanup_steps+=("kill $program 2>/dev/null")

window=$(wait_for_window '^Tarsilo$') || fail "the main window did not appear"
wait_for_focus "$window"

# Placed at 196,132 with an outer size of 681x371, the window manager's frame included.
wait_for_outer_geometry "$window" "196,132 681x371" || fail "window frame at $outer"

xdotool key space
for _ in $(seq 600); do
    [[ $(sql "select urlserver from toko_1_3.setup_perusahaan") == http://*:8011 ]] && break
    sleep 0.1
done
url=$(sql "select urlserver from toko_1_3.setup_perusahaan")
[[ $url == http://*:8011 ]] || fail "urlserver is $url after Space"

xdotool key alt+F4
wait_for_exit "$program"
[[ $exit_status == 0 ]] || fail "exit status $exit_status after closing the window; $(key_holders)"
echo "window at $outer, urlserver $url, exit status $exit_status"
