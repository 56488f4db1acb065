#pragma once

#include <QObject>

class QMessageBox;
class QSocketNotifier;

// Takes one command per line on its input ("press", "close") and reports on its output, one line each:
//   shown NAME                      a window named NAME was shown
//   box CAPTION FORMAT TEXT         a message box (caption and text hex-encoded UTF-8); it is then answered with OK
//   done                            the press has been handled, with any box it raised
class UiDriver : public QObject {
public:
    UiDriver(int inputFd, int outputFd);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    void readCommands();
    void press();
    void closeMainWindow();
    void answerBoxes();
    void report(const QByteArray& line);

    int m_outputFd;
    QSocketNotifier* m_input;
    QByteArray m_pending;
};
