#pragma once

#include "FormBuilder.h"

#include <QWidget>

class TButton;
class TLabel;
class TZConnection;
class TZQuery;

// The main window, built from its stored definition. Building it opens the connection.
class TForm1 : public QWidget, private FormHost {
public:
    explicit TForm1(QWidget* owner = nullptr);
    ~TForm1() override;

    TZConnection* ZConnection1 = nullptr;
    TLabel* Label1 = nullptr;
    TButton* Button1 = nullptr;
    TZQuery* tbarang = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* Label4 = nullptr;
    TLabel* Label5 = nullptr;
    TLabel* Label6 = nullptr;

    void Button1Click(QObject* Sender);

    void setVisible(bool visible) override;

protected:
    bool event(QEvent* event) override;

private:
    int screenPixelsPerInch() const override;
    int measureTextHeight(const std::string& fontName, int fontHeight) const override;
    void createWindow(const WindowDefinition& window) override;
    void createLabel(const ControlDefinition& label) override;
    void createButton(const ControlDefinition& button) override;

    void destroyMembers();
    void fitOuterSize();

    QSize m_outerSize;
    int m_lineHeight = 0;   // of the window's font, which every label uses: measured once
    bool m_outerSizeFitted = false;
};

extern TForm1* Form1;
