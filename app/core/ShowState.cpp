#include "ShowState.h"

InitialShow initialShowFor(int showState)
{
    switch (showState) {
    case 3: // show maximized
        return InitialShow::Maximized;
    case 7: // show minimized, not activated
        return InitialShow::Minimized;
    default:
        return InitialShow::Normal;
    }
}
