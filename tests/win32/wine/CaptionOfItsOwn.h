// Under Wine the X window manager draws a window's caption, and a click there reaches the program
// only as the manager's close request, never through the window's own hit test. Found as the case
// that closes the window by its caption's close button was written. While this lives, Wine draws
// the program's caption itself, as Windows does, so a click on it goes through the window's own
// hit test and caption buttons. (Wine reads its per-program settings under this key; on Windows
// the key means nothing.)
#pragma once

#include <string>

// For the program under test (programPath()), until this object ends.
class CaptionOfItsOwn {
public:
    CaptionOfItsOwn();
    ~CaptionOfItsOwn();
    CaptionOfItsOwn(const CaptionOfItsOwn&) = delete;
    CaptionOfItsOwn& operator=(const CaptionOfItsOwn&) = delete;

private:
    std::string m_key;
};
