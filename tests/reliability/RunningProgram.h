#pragma once

#include "PrivateSessionBus.h"

#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

// A message box the program showed: caption and text as UTF-8, the Qt::TextFormat it used.
struct ShownBox {
    std::string caption;
    int textFormat = -1;
    std::string text;
};

// The real tarsilo executable, started offscreen with the test driver plugin loaded, so the test can
// press its button, read its boxes and close it. stdout and stderr are kept. It runs on a session bus
// of its own, ended after the program.
class RunningProgram {
public:
    // environment: added to (or, with an empty value, removed from) the test's own.
    // wrapper: a command the executable runs under, its path appended (empty: none).
    explicit RunningProgram(const std::map<std::string, std::string>& environment,
                            const std::vector<std::string>& wrapper = {});
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    bool waitForWindow();                 // false if the program ended first
    std::vector<ShownBox> press();        // the boxes the press raised, each answered with OK
    int close();                          // closes the main window; the exit status
    int waitForExit();                    // exit status (128 + signal when killed)
    pid_t pid() const;

    const std::vector<ShownBox>& boxes() const;          // every box so far
    const std::vector<std::string>& shownWindows() const;
    std::string output() const;                          // stdout and stderr so far

private:
    bool readReport(std::string& line);   // false at end of output; fails the test on time-out
    void take(const std::string& line);

    PrivateSessionBus m_bus;
    pid_t m_pid = -1;
    int m_commands = -1;
    int m_reports = -1;
    int m_status = -1;
    std::string m_buffer;
    std::string m_outputFile;
    std::vector<ShownBox> m_boxes;
    std::vector<std::string> m_shown;
};
