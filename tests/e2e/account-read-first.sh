#!/usr/bin/env bash
# The account is read before the toolkit starts a thread: the program has one thread when it reads
# TARSILO_DB_USER and takes TARSILO_DB_PASSWORD out of its environment (taking a variable out races
# with any other thread reading the environment), and more once its window is up (Qt's X and D-Bus
# threads). A preloaded probe counts them at each read. Then it logs in with that account.
set -euo pipefail
tarsilo=$1
probe=$2
. "$(dirname "$0")/display.sh"
require_test_server
sql "drop database if exists toko_1_3; create database toko_1_3;
     create table toko_1_3.setup_perusahaan (kode varchar(10) primary key, urlserver varchar(200));
     insert into toko_1_3.setup_perusahaan values ('T01', 'http://old.example:8000');
     drop user if exists tarsilo_kasir@localhost;
     create user tarsilo_kasir@localhost identified by 'Sandi-Kasir-31';
     grant select, update on toko_1_3.* to tarsilo_kasir@localhost;"
e2e_cleanup_steps+=("sql 'drop database if exists toko_1_3; drop user if exists tarsilo_kasir@localhost'")

work=$(mktemp -d)
e2e_cleanup_steps+=("rm -rf '$work'")
start_display
# A sanitizer build wants its run-time first among the libraries; the probe comes before it here.
TARSILO_ACCOUNT_PROBE_FILE=$work/reads LD_PRELOAD=$probe TARSILO_DB_USER=tarsilo_kasir \
    TARSILO_DB_PASSWORD=Sandi-Kasir-31 ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
    "$tarsilo" &
program=$!
e2e_cleanup_steps+=("kill $program 2>/dev/null")

window=$(wait_for_window '^Tarsilo$') || fail "the main window did not appear"
threads=$(find "/proc/$program/task" -mindepth 1 -maxdepth 1 | wc -l)
reads=$(cat "$work/reads" 2>/dev/null || true)
[[ $reads == $'TARSILO_DB_USER 1\nTARSILO_DB_PASSWORD 1' ]] || fail "the account's reads and the threads then: ${reads:-none}"
# Otherwise this test could not tell a read before the toolkit's threads from one after them.
[[ $threads -gt 1 ]] || fail "one thread with the window up"
logins=$(sql "select count(*) from information_schema.processlist where user = 'tarsilo_kasir' and db = 'toko_1_3'")
[[ $logins == 1 ]] || fail "$logins sessions of tarsilo_kasir on toko_1_3"

wait_for_focus "$window"
xdotool key alt+F4
wait_for_exit "$program"
[[ $exit_status == 0 ]] || fail "exit status $exit_status after closing the window"
echo "read with 1 thread: TARSILO_DB_USER, TARSILO_DB_PASSWORD; $threads threads with the window up;" \
    "logged in as tarsilo_kasir"
