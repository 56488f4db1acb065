/*
 * Reads the server's counters before and after an action and subtracts, then takes off the cost of
 * the reading, which the constructor measures once. The counters are server-wide, so statements
 * that other clients send during the action are counted too.
 */
#include "StatementCounter.h"

#include "RawConnection.h"

std::string StatementCounter::Count::commandList() const
{
    std::string list;
    for (const auto& [name, count] : commands)
        list += (list.empty() ? "" : ", ") + name + " " + std::to_string(count);
    return list.empty() ? "none" : list;
}

StatementCounter::StatementCounter(RawConnection& admin) : m_admin(admin)
{
    // With nothing run between the two snapshots, their difference is what one snapshot adds.
    const auto first = snapshot();
    m_ownCost = difference(first, snapshot());
}

StatementCounter::Count StatementCounter::during(const std::function<void()>& action)
{
    const auto before = snapshot();
    action();
    Count count = difference(before, snapshot());
    count.questions -= m_ownCost.questions;
    // If a counter moved by 1 and the reading itself accounts for 1, the entry reaches 0 and is
    // erased, which leaves only commands the action caused.
    for (const auto& [name, own] : m_ownCost.commands)
        if ((count.commands[name] -= own) == 0)
            count.commands.erase(name);
    return count;
}

std::map<std::string, long long> StatementCounter::snapshot()
{
    std::map<std::string, long long> counters;
    // The escaped underscore matches literally; bare, it would be LIKE's wildcard for one
    // character.
    for (const auto& row : m_admin.rows("SHOW GLOBAL STATUS WHERE Variable_name = 'Questions'"
                                        " OR Variable_name LIKE 'Com\\_%'"))
        counters[row.at(0)] = std::stoll(row.at(1));
    return counters;
}

StatementCounter::Count StatementCounter::difference(const std::map<std::string, long long>& before,
                                                     const std::map<std::string, long long>& after)
{
    Count count;
    for (const auto& [name, value] : after) {
        const auto old = before.find(name);
        // A counter absent from the earlier snapshot is taken to have started at 0.
        const long long moved = value - (old == before.end() ? 0 : old->second);
        if (name == "Questions")
            count.questions = moved;
        else if (moved != 0)
            count.commands[name] = moved;
    }
    return count;
}
