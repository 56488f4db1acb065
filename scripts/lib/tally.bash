# Sourced by the test stages. Each runner's result becomes one line in the file TARSILO_TALLY names
# (scripts/test gives every stage a file of its own and adds the lines up for its closing line):
#   <passed> <failed> <skipped> <what ran>
# Counts come from what the runner itself reports, never from a list of what could have run.
# Without TARSILO_TALLY (a stage script run on its own) nothing is written.

tally() {   # PASSED FAILED SKIPPED WHAT...
    [[ -n ${TARSILO_TALLY:-} ]] || return 0
    local passed=$1 failed=$2 skipped=$3
    shift 3
    printf '%d %d %d %s\n' "$passed" "$failed" "$skipped" "$*" >>"$TARSILO_TALLY"
}

# One check a script makes itself, done: `tally_check passed|failed WHAT...`.
tally_check() {
    case $1 in
        passed) tally 1 0 0 "${@:2}" ;;
        failed) tally 0 1 0 "${@:2}" ;;
        *) echo "tally_check: passed or failed, not '$1'" >&2; return 2 ;;
    esac
}

# ctest's own summary: "N% tests passed, F tests failed out of M" (M leaves out disabled tests and
# counts skipped ones as passed), then the "(Skipped)" and "(Disabled)" entries of "The following
# tests did not run:". Prints "passed failed skipped", or nothing when ctest printed no summary.
ctest_counts() {
    awk '
        /^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+$/ {
            found = 1; failed = $4; total = $NF; skipped = 0; disabled = 0; listing = 0; next
        }
        found && /^The following tests did not run:$/ { listing = 1; next }
        listing && /\(Skipped\)$/ { skipped++; next }
        listing && /\(Disabled\)$/ { disabled++; next }
        listing && !/^[ \t]/ { listing = 0 }
        END { if (found) print total - failed - skipped, failed, skipped + disabled }
    ' "$1"
}

# Runs ctest with the given arguments, its output shown as usual, and tallies what it reports.
# Returns ctest's status.
tallied_ctest() {
    tallied ctest ctest "$@"
}

# GoogleTest's closing lines: "[  PASSED  ] N tests.", "[  SKIPPED ] N tests, listed below:",
# "[  FAILED  ] N tests, listed below:" (Wine's console may end them with CR). Prints "passed
# failed skipped", or nothing when the program never reported that its tests ran.
gtest_counts() {
    awk '
        { sub(/\r$/, "") }
        /^\[==========\] [0-9]+ tests? from .* ran\./ { ran = 1 }
        /^\[  PASSED  \] [0-9]+ tests?\.$/ { passed = $4 }
        /^\[  SKIPPED \] [0-9]+ tests?, listed below:$/ { skipped = $4 }
        /^\[  FAILED  \] [0-9]+ tests?, listed below:$/ { failed = $4 }
        END { if (ran) print passed + 0, failed + 0, skipped + 0 }
    ' "$1"
}

# Runs a GoogleTest program (the command and its arguments, a wrapper such as scripts/wine-run
# in front too), its output shown as usual, and tallies its cases. Returns the program's status.
tallied_gtest() {
    tallied gtest "$@"
}

# Runs a command whose output ends with the closing lines of RUNNER (ctest or gtest), shows the
# output and tallies the counts. Returns the command's status. A failing exit that no failed test
# explains (a crash before or after the summary, no summary at all) counts as one failure more.
tallied() {   # RUNNER COMMAND...
    local runner=$1 log status counts passed=0 failed=0 skipped=0
    shift
    log=$(mktemp "${TMPDIR:-/tmp}/tarsilo-tally-log.XXXXXX")
    # The group keeps errexit and pipefail, wherever they are set, from ending the caller here.
    { "$@" | tee "$log"; status=${PIPESTATUS[0]}; } || true
    counts=$("${runner}_counts" "$log")
    rm -f "$log"
    [[ -z $counts ]] || read -r passed failed skipped <<<"$counts"
    if [[ $status -ne 0 && $failed -eq 0 ]]; then failed=1; fi
    if [[ -n $counts || $status -ne 0 ]]; then tally "$passed" "$failed" "$skipped" "$*"; fi
    return "$status"
}
