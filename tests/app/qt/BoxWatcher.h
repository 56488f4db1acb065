#pragma once

#include <QMessageBox>
#include <QTimer>

#include <vector>

// Closes every message box that opens while it lives, with its OK button, after noting what it showed.
class BoxWatcher {
public:
    struct Seen {
        QString caption, text;
        QMessageBox::Icon icon;
        QList<QAbstractButton*>::size_type buttonCount;
        bool okButton;
        bool applicationModal;
        QWidget* owner;
    };

    BoxWatcher();
    std::vector<Seen> boxes;

private:
    QTimer m_timer;
};
