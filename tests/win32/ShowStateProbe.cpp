/*
 * Exits with the value of platform::startupShowState(), so a parent process can read it.
 */
#include "Platform.h"

int main()
{
    return platform::startupShowState();
}
