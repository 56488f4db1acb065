#pragma once

// How the main window first appears, from the show state the process was started with.
enum class InitialShow { Normal, Maximized, Minimized };

InitialShow initialShowFor(int showState);
