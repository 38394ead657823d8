#pragma once
// Scenarios without C++: a text file of commands run against a Harness, one per line.
//
//   tap PATH                 press and release the named object
//   type PATH TEXT           focus a text field and type (the rest of the line)
//   back                     the device back key
//   advance MS               let MS milliseconds pass on the app's clock
//   frames N                 N frames
//   idle                     wait (real time, bounded) until no request or download is out
//   expect-page ID           the page machine's current page id
//   expect-text PATH TEXT    what the text field shows
//   expect-visible PATH      the object is on screen
//   dump                     print the display tree
//   screenshot FILE          write a PNG of the stage
//   # ...                    a comment; blank lines are skipped
//
// The first failed expectation stops the run with a message naming the line.
#include <functional>
#include <iosfwd>
#include <string>

#include "Harness.h"

namespace platform {

class ScriptRunner {
public:
    explicit ScriptRunner(Harness& harness, std::ostream& out) : h_(harness), out_(out) {}
    // The app tells the runner what its current page id is.
    void setPageProbe(std::function<std::string()> probe) { pageProbe_ = std::move(probe); }

    // Runs every line; returns true when all of them passed.
    bool run(const std::string& scriptText);
    bool runFile(const std::string& path);
    const std::string& failure() const { return failure_; }

private:
    bool runLine(const std::string& line);
    Harness& h_;
    std::ostream& out_;
    std::function<std::string()> pageProbe_;
    std::string failure_;
};

}  // namespace platform
