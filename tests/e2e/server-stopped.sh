#!/usr/bin/env bash
# With no server to reach, the real program shows only the "Application Error" box; Return ends it with 1.
set -euo pipefail
tarsilo=$1
. "$(dirname "$0")/display.sh"

no_server=$(mktemp -d)
e2e_cleanup_steps+=("rm -rf '$no_server'")
export MYSQL_UNIX_PORT=$no_server/mysqld.sock

start_display
"$tarsilo" &
program=$!
e2e_cleanup_steps+=("kill $program 2>/dev/null")

box=$(wait_for_window '^Application Error$') || fail "no Application Error box"
[[ -z $(xdotool search --onlyvisible --name '^Tarsilo$' 2>/dev/null) ]] || fail "the main window is shown next to the box"
wait_for_focus "$box"
xdotool key Return
wait_for_exit "$program"
[[ $exit_status == 1 ]] || fail "exit status $exit_status after the start-up failure; $(key_holders)"
echo "Application Error box shown, exit status $exit_status"
