#pragma once

#include "FormDefinition.h"

#include <functional>
#include <windows.h>

// A push button; Click runs the handler it was given.
class TButton {
public:
    TButton(HWND parent, const ControlDefinition& definition, HFONT font, int id);
    ~TButton();
    TButton(const TButton&) = delete;
    TButton& operator=(const TButton&) = delete;

    HWND handle() const;
    int id() const;
    void setOnClick(std::function<void()> handler);
    void Click();

private:
    HWND m_handle = nullptr;
    int m_id;
    std::function<void()> m_onClick;
};
