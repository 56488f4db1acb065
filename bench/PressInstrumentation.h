#pragma once

#include <functional>

// Runs press twice, counting each run's instructions as its own callgrind dump (1 and 2), so the
// first press (with its lazy binding) and a steady one are told apart. No effect outside valgrind.
void pressTwiceUnderCallgrind(const std::function<void()>& press);
