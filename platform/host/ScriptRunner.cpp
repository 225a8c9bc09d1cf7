/*
 * Turns lines of text into calls on an Automation and answers each command with one reply. Control
 * runs from execute, which trims a line and splits it into a verb and the rest, to perform, which
 * checks the argument and makes the call. Failures travel up as exceptions, which execute turns
 * into error replies. The file and stream runners share this path and differ in what an error
 * does: the first stops there, the second goes on.
 */
#include "ScriptRunner.h"

#include "platform/foundation/Preferences.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

namespace platform {

namespace {

std::string trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

// Accepts the text only if all of it is one number: from_chars must succeed and stop exactly at
// the end. So "12" gives 12, while "", "12px", " 12" and a value too large for the type give
// nothing.
template <class Number>
std::optional<Number> parseNumber(const std::string& text) {
    Number value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

void needNoArgument(const std::string& verb, const std::string& argument) {
    if (!argument.empty()) throw AutomationError(verb + " takes no argument");
}

// Hands the argument back by reference so that the check can stand inside the call that uses it.
const std::string& needArgument(const std::string& verb, const std::string& argument, const char* what) {
    if (argument.empty()) throw AutomationError(verb + " needs " + what);
    return argument;
}

// Verbs that map straight to a member function without parameters; perform refuses an argument for
// them.
const std::map<std::string, void (Automation::*)()> kLifeCycle = {
    {"background", &Automation::background},
    {"foreground", &Automation::foreground},
    {"resign", &Automation::resign},
    {"activate", &Automation::activate},
};

} // namespace

ScriptReply ScriptRunner::perform(const std::string& verb, const std::string& argument) {
    if (verb == "tap") {
        automation_.tap(needArgument(verb, argument, "a view identifier or tag"));
    } else if (verb == "tap-at") {
        // The third word is read only to catch surplus input: "10 20 30" leaves "30" in extra and
        // is refused, and "10" leaves ys empty, which parseNumber refuses.
        std::istringstream words(argument);
        std::string xs, ys, extra;
        words >> xs >> ys >> extra;
        const auto x = parseNumber<double>(xs), y = parseNumber<double>(ys);
        // from_chars also reads "inf" and "nan" as doubles, hence the test for finite values.
        if (!x || !y || !extra.empty() || !std::isfinite(*x) || !std::isfinite(*y))
            throw AutomationError("tap-at needs two numbers, X and Y in points");
        automation_.tapAt({*x, *y});
    } else if (verb == "alert") {
        const auto index = parseNumber<int>(needArgument(verb, argument, "a button number"));
        if (!index) throw AutomationError("alert needs a button number, got '" + argument + "'");
        automation_.alert(*index);
    } else if (verb == "wait") {
        const auto ms = parseNumber<Millis>(needArgument(verb, argument, "milliseconds"));
        if (!ms || *ms < 0) throw AutomationError("wait needs a number of milliseconds, got '" + argument + "'");
        automation_.wait(*ms);
    } else if (const auto event = kLifeCycle.find(verb); event != kLifeCycle.end()) {
        needNoArgument(verb, argument);
        (automation_.*event->second)();
    } else if (verb == "open-url") {
        automation_.openURL(needArgument(verb, argument, "a URL"));
    } else if (verb == "screenshot") {
        automation_.screenshot(needArgument(verb, argument, "a file name"));
    } else if (verb == "dump") {
        const std::string text = automation_.dump().dump();
        if (needArgument(verb, argument, "a file name or -") == "-") return {false, text};
        // The newline is added only in the file; for "-" the runners end the line themselves.
        if (!writeFileAtomically(argument, text + "\n")) throw AutomationError("could not write " + argument);
    } else {
        throw AutomationError("unknown command '" + verb + "'");
    }
    return {false, "ok"};
}

std::optional<ScriptReply> ScriptRunner::execute(const std::string& line) {
    const std::string command = trim(line);
    if (command.empty() || command[0] == '#') return std::nullopt;
    const auto space = command.find_first_of(" \t");
    const std::string verb = command.substr(0, space);
    // Without a space, substr(npos) would throw, and outside the try block. Inner spaces survive:
    // "tap  Big Button" gives "tap" and "Big Button".
    const std::string argument = space == std::string::npos ? "" : trim(command.substr(space));
    try {
        return perform(verb, argument);
    } catch (const std::exception& e) {
        return ScriptReply{true, std::string("error: ") + e.what()};
    }
}

int ScriptRunner::runFile(const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
    std::ifstream in(file);
    if (!in) {
        err << "torvanta: cannot read the script " << file.string() << "\n";
        return kErrorStatus;
    }
    std::string line;
    // Blank and comment lines are counted too, so the number matches the line in the file.
    for (int number = 1; std::getline(in, line); ++number) {
        const auto reply = execute(line);
        if (!reply) continue;
        if (!reply->error) {
            out << reply->text << std::endl;
            continue;
        }
        const std::string what = reply->text.substr(std::string("error: ").size());
        out << "error: line " << number << ": " << what << std::endl;
        err << "torvanta: " << file.string() << ":" << number << ": " << what << "\n";
        return kErrorStatus;
    }
    return 0;
}

int ScriptRunner::runStream(std::istream& in, std::ostream& out) {
    std::string line;
    while (std::getline(in, line)) {
        if (const auto reply = execute(line)) out << reply->text << std::endl;
    }
    return 0;
}

} // namespace platform
