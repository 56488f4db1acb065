#pragma once

#include <functional>
#include <map>
#include <string>

class RawConnection;

// Counts the statements the server receives while an action runs, from its global status
// counters read over a separate admin connection, less what the reading itself adds.
class StatementCounter {
public:
    struct Count {
        long long questions = 0;
        std::map<std::string, long long> commands;   // Com_* counters that moved
        std::string commandList() const;             // "Com_update 1, ..." or "none"
    };

    explicit StatementCounter(RawConnection& admin);
    Count during(const std::function<void()>& action);

private:
    std::map<std::string, long long> snapshot();
    static Count difference(const std::map<std::string, long long>& before,
                            const std::map<std::string, long long>& after);

    RawConnection& m_admin;
    Count m_ownCost;
};
