#pragma once

#include "FormBuilder.h"

#include <memory>
#include <vector>
#include <windows.h>

class TButton;
class TLabel;
class TZConnection;
class TZQuery;

// The main window, built from its stored definition. Building it opens the connection; the
// system windows are made only once that has succeeded, so a failed start leaves no window.
class TForm1 : private FormHost {
public:
    TForm1();
    ~TForm1() override;
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    TZConnection* ZConnection1 = nullptr;
    TLabel* Label1 = nullptr;
    TButton* Button1 = nullptr;
    TZQuery* tbarang = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* Label4 = nullptr;
    TLabel* Label5 = nullptr;
    TLabel* Label6 = nullptr;

    void Button1Click(TButton* Sender);

    HWND handle() const;
    // Enter on the focused button clicks it, on key down (auto-repeat included), without Shift or Ctrl.
    bool handleDialogKey(const MSG& message);

private:
    int screenPixelsPerInch() const override;
    int measureTextHeight(const std::string& fontName, int fontHeight) const override;
    void createWindow(const WindowDefinition& window) override;
    void createLabel(const ControlDefinition& label) override;
    void createButton(const ControlDefinition& button) override;

    void createHandles();
    void destroyMembers();
    // noexcept: see TApplication::windowProcedure.
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    WindowDefinition m_window;
    std::vector<ControlDefinition> m_controls;
    HWND m_handle = nullptr;
    HFONT m_font = nullptr;
};

extern TForm1* Form1;
