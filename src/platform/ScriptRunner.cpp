/*
 * Runs a text script of commands against a harness, line by line, until one fails. run() strips
 * and numbers the lines, runLine() splits one into words and calls the matching harness method,
 * and a failure travels back as false with its reason in failure_. run() then puts the line number
 * and text in front of that reason. A successful run does not clear failure_, so it is meaningful
 * only after a false result.
 */
#include "ScriptRunner.h"

#include <fstream>
#include <ostream>
#include <sstream>

namespace platform {

namespace {
// Stripping the carriage return as well lets scripts with Windows line ends run unchanged.
std::string trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Splits "cmd arg rest of line" into the command, the first argument and the rest.
void split(const std::string& line, std::string& cmd, std::string& arg, std::string& rest) {
    // The stream skips runs of blanks before the command and the argument, so neither can contain
    // a space. The rest keeps its inner spacing: "type a.b  two  words" gives "type", "a.b" and
    // "two  words". Missing parts stay empty.
    std::istringstream in(line);
    in >> cmd >> arg;
    std::getline(in, rest);
    rest = trimmed(rest);
}

// The whole string must be a number: for "12x" stoll stops after 2 of 3 characters, so the result
// is false. Empty, non-numeric and overflowing input makes stoll throw, which also ends as false.
bool parseNumber(const std::string& s, long long& out) {
    try {
        size_t used = 0;
        out = std::stoll(s, &used);
        return used == s.size();
    } catch (...) {
        return false;
    }
}
}  // namespace

bool ScriptRunner::runFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        // This message carries no line number, because no line has been run yet.
        failure_ = "cannot read script " + path;
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return run(ss.str());
}

bool ScriptRunner::run(const std::string& scriptText) {
    std::istringstream in(scriptText);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so the number in a message matches
        // the one an editor shows.
        ++number;
        line = trimmed(line);
        if (line.empty() || line[0] == '#') continue;
        if (!runLine(line)) {
            failure_ = "line " + std::to_string(number) + " (" + line + "): " + failure_;
            return false;
        }
    }
    return true;
}

bool ScriptRunner::runLine(const std::string& line) {
    std::string cmd, arg, rest;
    split(line, cmd, arg, rest);
    long long n = 0;
    if (cmd == "tap") {
        // The comma operator stores the message and then returns false; the failing branches below
        // use the same form.
        if (!h_.tap(arg)) return failure_ = h_.lastError(), false;
    } else if (cmd == "type") {
        if (!h_.type(arg, rest)) return failure_ = h_.lastError(), false;
    } else if (cmd == "back") {
        h_.back();
    } else if (cmd == "advance") {
        if (!parseNumber(arg, n) || n < 0) return failure_ = "advance needs milliseconds", false;
        h_.advance(n);
    } else if (cmd == "frames") {
        if (!parseNumber(arg, n) || n < 0) return failure_ = "frames needs a count", false;
        h_.frames(static_cast<int>(n));
    } else if (cmd == "idle") {
        if (!h_.idle()) return failure_ = h_.lastError(), false;
    } else if (cmd == "expect-page") {
        // Without a probe the page reads as "?", so an expectation of any real page id fails
        // instead of passing unnoticed.
        const std::string page = pageProbe_ ? pageProbe_() : std::string("?");
        if (page != arg) return failure_ = "the page is " + page + ", not " + arg, false;
    } else if (cmd == "expect-text") {
        auto shown = h_.text(arg);
        if (!shown) return failure_ = "no text field at " + arg, false;
        // The comparison is exact, but the expected text was trimmed in split(), so a field whose
        // text begins or ends with a blank cannot match. With no text given, the field must be
        // empty.
        if (*shown != rest) return failure_ = arg + " shows \"" + *shown + "\", not \"" + rest + "\"", false;
    } else if (cmd == "expect-visible") {
        if (!h_.inSight(arg)) return failure_ = h_.lastError(), false;
    } else if (cmd == "dump") {
        out_ << h_.dump();
    } else if (cmd == "screenshot") {
        if (!h_.screenshot(arg)) return failure_ = "could not write " + arg, false;
        out_ << "screenshot " << arg << "\n";
    } else {
        return failure_ = "unknown command " + cmd, false;
    }
    return true;
}

}  // namespace platform
