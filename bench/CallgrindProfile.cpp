#include "CallgrindProfile.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace {

// callgrind writes a name once as "(id) name" and afterwards as "(id)".
std::string expandName(const std::string& text, std::map<std::string, std::string>& names)
{
    // A name written out without an id is returned as it is.
    if (text.empty() || text[0] != '(')
        return text;
    const auto close = text.find(')');
    const std::string id = text.substr(0, close + 1);
    // The 2 skips the bracket and the space: "(3) main" stores "main" under "(3)", and a later
    // "(3)" finds it there.
    if (close + 1 < text.size())
        return names[id] = text.substr(close + 2);
    return names[id];
}

std::string fileNameOf(const std::string& path)
{
    return path.substr(path.find_last_of('/') + 1);
}

// The first cost after the position of a cost line ("+2 1234", "* 56", "17 8").
long long firstCost(const std::string& line)
{
    const auto space = line.find(' ');
    return space == std::string::npos ? 0 : std::atoll(line.c_str() + space + 1);
}

std::string row(const std::string& name, long long tarsilo, long long floor, long long rounds)
{
    char text[96];
    if (rounds > 0) {
        const double a = static_cast<double>(tarsilo) / static_cast<double>(rounds);
        const double b = static_cast<double>(floor) / static_cast<double>(rounds);
        std::snprintf(text, sizeof text, " | %+.0f | %.0f | %.0f |", a - b, a, b);
    } else {
        std::snprintf(text, sizeof text, " | %+.3f M | %.3f M | %.3f M |", (tarsilo - floor) / 1e6, tarsilo / 1e6,
                      floor / 1e6);
    }
    return "| " + name + text + "\n";
}

// A name found in only one map counts as 0 in the other. The largest change comes first whatever
// its sign, so -4 stands before +3.
template <class Map>
std::vector<std::pair<std::string, long long>> differences(const Map& tarsilo, const Map& floor)
{
    std::map<std::string, long long> difference;
    for (const auto& [name, count] : tarsilo)
        difference[name] += count;
    for (const auto& [name, count] : floor)
        difference[name] -= count;
    std::vector<std::pair<std::string, long long>> sorted(difference.begin(), difference.end());
    std::sort(sorted.begin(), sorted.end(),
              [](const auto& a, const auto& b) { return std::llabs(a.second) > std::llabs(b.second); });
    return sorted;
}

long long countIn(const std::map<std::string, long long>& counts, const std::string& name)
{
    const auto found = counts.find(name);
    return found == counts.end() ? 0 : found->second;
}

} // namespace

CallgrindProfile readCallgrindProfile(const std::string& dumpPath)
{
    std::ifstream dump(dumpPath);
    if (!dump)
        throw std::runtime_error("no callgrind dump " + dumpPath);
    std::map<std::string, std::string> objects, functions;
    CallgrindProfile profile;
    std::string program, object, function, callee;
    bool callCostNext = false;
    std::string line;
    // Lines that match no branch, such as positions: and events:, are skipped.
    while (std::getline(dump, line)) {
        if (line.empty())
            continue;
        if (line.rfind("cmd:", 0) == 0) {
            // "cmd: /b/probe -x" leaves "probe". The line stands in the dump's header, ahead of
            // the ob= lines compared with it.
            const std::string command = line.substr(line.find_first_not_of(' ', 4));
            program = fileNameOf(command.substr(0, command.find(' ')));
        } else if (line.rfind("ob=", 0) == 0) {
            // The two programs compared have different names: their own code goes under one.
            object = fileNameOf(expandName(line.substr(3), objects));
            if (object == program)
                object = "the program";
        } else if (line.rfind("fn=", 0) == 0) {
            // The object is part of the key, so functions of the same name in two libraries stay
            // apart.
            function = expandName(line.substr(3), functions) + " [" + object + "]";
        } else if (line.rfind("cob=", 0) == 0) {
            // The result is dropped, but the call matters: a name may be spelled out here first,
            // and later ob= lines then give only its id.
            expandName(line.substr(4), objects);
        } else if (line.rfind("cfn=", 0) == 0) {
            callee = expandName(line.substr(4), functions);
        } else if (line.rfind("calls=", 0) == 0) {
            callCostNext = true;
        } else if (line.rfind("totals:", 0) == 0 || line.rfind("summary:", 0) == 0) {
            profile.total = std::atoll(line.c_str() + line.find(':') + 1);
        } else if (std::isdigit(static_cast<unsigned char>(line[0])) || line[0] == '+' || line[0] == '-'
                   || line[0] == '*') {
            const long long cost = firstCost(line);
            // The cost line after calls= holds the callee's inclusive cost, so it is added to the
            // caller's inclusive count but not to the object's own. A function with 10 of its own
            // and a call costing 30 ends at 40 inclusive, and its object gains 10.
            if (callCostNext) {
                callCostNext = false;
                // A call of the function itself is inside its own count already.
                if (function.rfind(callee + " [", 0) != 0)
                    profile.inclusiveByFunction[function] += cost;
            } else {
                profile.selfByObject[object] += cost;
                profile.inclusiveByFunction[function] += cost;
            }
        }
    }
    return profile;
}

std::string profileComparison(const CallgrindProfile& tarsilo, const CallgrindProfile& floor, int functions,
                              long long rounds)
{
    std::string text = "| shared object (own instructions) | difference | Tarsilo | floor |\n| --- | --- | --- | --- |\n";
    const auto countRow = [rounds](const std::string& name, long long a, long long b) { return row(name, a, b, rounds); };
    text += countRow(rounds > 1 ? "per round" : "whole run", tarsilo.total, floor.total);
    const long long smallest = rounds > 0 ? 10 * rounds : 10000;
    for (const auto& [name, difference] : differences(tarsilo.selfByObject, floor.selfByObject)) {
        if (std::llabs(difference) < smallest)
            break;
        text += countRow(name, countIn(tarsilo.selfByObject, name), countIn(floor.selfByObject, name));
    }
    // Functions only one program runs are mostly the two programs' own ways of doing the same
    // steps; what both run shows where the same work costs differently.
    std::map<std::string, long long> sharedTarsilo, sharedFloor, onlyTarsilo, onlyFloor;
    for (const auto& [name, count] : tarsilo.inclusiveByFunction)
        (floor.inclusiveByFunction.count(name) ? sharedTarsilo : onlyTarsilo)[name] = count;
    for (const auto& [name, count] : floor.inclusiveByFunction)
        (tarsilo.inclusiveByFunction.count(name) ? sharedFloor : onlyFloor)[name] = count;
    const auto functionRows = [&](const char* heading, const std::map<std::string, long long>& a,
                                  const std::map<std::string, long long>& b) {
        text += std::string("\n| ") + heading + " | difference | Tarsilo | floor |\n| --- | --- | --- | --- |\n";
        int left = functions;
        for (const auto& [name, difference] : differences(a, b)) {
            // The frames around everything counted (main and its callers) repeat the totals' row.
            if (countIn(a, name) == tarsilo.total && countIn(b, name) == floor.total)
                continue;
            if (left-- == 0)
                break;
            text += countRow(name, countIn(a, name), countIn(b, name));
        }
    };
    functionRows("function both run (inclusive)", sharedTarsilo, sharedFloor);
    functionRows("function only one runs (inclusive)", onlyTarsilo, onlyFloor);
    return text;
}
