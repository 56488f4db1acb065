#pragma once

#include "FormDefinition.h"

#include <windows.h>

// A line of text: a STATIC control, fitted to its text when the definition says so.
class TLabel {
public:
    TLabel(HWND parent, const ControlDefinition& definition, HFONT font);
    ~TLabel();
    TLabel(const TLabel&) = delete;
    TLabel& operator=(const TLabel&) = delete;

    HWND handle() const;

private:
    HWND m_handle = nullptr;
};
