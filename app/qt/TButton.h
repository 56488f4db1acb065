#pragma once

#include <QPushButton>

// A push button that also clicks on Enter/Return as the key goes down, auto-repeat included.
class TButton : public QPushButton {
public:
    explicit TButton(QWidget* owner);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
