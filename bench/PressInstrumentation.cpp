/*
 * Each press is bracketed by two collection toggles, so collection must be off on entry.
 */
#include "PressInstrumentation.h"

#include <valgrind/callgrind.h>

void pressTwiceUnderCallgrind(const std::function<void()>& press)
{
    for (int i = 0; i < 2; ++i) {
        CALLGRIND_TOGGLE_COLLECT;
        press();
        CALLGRIND_TOGGLE_COLLECT;
        CALLGRIND_DUMP_STATS;
    }
}
