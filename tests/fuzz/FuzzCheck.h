#pragma once

#include <cstdio>
#include <cstdlib>

// A broken property is a crash for libFuzzer and a failure for the corpus replay.
inline void require(bool holds, const char* property)
{
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\n", property);
        std::abort();
    }
}
