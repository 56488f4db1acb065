#pragma once

#include <QApplication>
#include <QPointer>

#include <exception>
#include <functional>
#include <string>

// The application object: title, icon, and the report of errors raised while an event is handled.
class TApplication : public QApplication {
public:
    // Qt is handed the program's name only: no argument may change the window or read a file.
    explicit TApplication(const char* programName);
    static TApplication* instance();

    const std::string& title() const;
    void setTitle(const std::string& title);
    void loadIcon();

    // noexcept: see the definition.
    bool notify(QObject* receiver, QEvent* event) noexcept override;

    // Runs an event handler of ours; an error it raises is reported and goes no further.
    static void runHandler(const std::function<void()>& handler);
    void HandleException(const std::exception& error);

private:
    void noteMouseHolder(QObject* receiver, const QEvent* event);
    void cancelMouseMode();
    void showException(const std::string& message);

    std::string m_title;
    QPointer<QWidget> m_mouseHolder;   // the widget a mouse button went down on, while one is held
    Qt::MouseButtons m_heldButtons;
};
