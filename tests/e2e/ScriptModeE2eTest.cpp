// The tamsel executable's script mode against the local service: a scenario passes, and a
// wrong expectation stops the run with a message naming its line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ServiceProcess.h"

using e2e::ServiceProcess;

namespace {
// The stream is a temporary, closed at the end of its statement, so the text is written out before
// a program is started on it. A file of the same name is overwritten.
std::string writeScript(const std::string& name, const std::string& text) {
    const auto path = std::filesystem::temp_directory_path() / name;
    std::ofstream(path) << text;
    return path.string();
}

// The program path comes first because runProgram starts args[0]. Storage is a parameter so that
// two runs can share one folder, as the first test needs.
std::vector<std::string> appArgs(const ServiceProcess& svc, const std::string& script, const std::string& storage) {
    return {TAMSEL_APP_BIN, "--headless", "--server", svc.base(), "--storage", storage, "--script", script};
}
}  // namespace

TEST(ScriptModeE2e, AFirstRunScenarioPassesAndAWrongExpectationFails) {
    ServiceProcess svc({});
    ASSERT_TRUE(svc.running()) << svc.output();
    const auto storage =
        (std::filesystem::temp_directory_path() / ("tamsel-script-" + std::to_string(::getpid()))).string();
    // Process ids can recur, so a folder left by an earlier run is removed; otherwise the app
    // might not start with the introduction.
    std::filesystem::remove_all(storage);
    // Appending to the string puts the picture beside the storage folder, not in it, so it needs
    // its own removal at the end.
    const std::string shot = storage + "-login.png";
    // The numbers are page ids: 6 is expected while the introduction shows, 8 where the id and
    // password are typed, and 12 after the login.
    const auto script = writeScript("tamsel-first-run.txt",
                                    "# the first start: introduction, then the login page\n"
                                    "advance 4000\n"
                                    "idle\n"
                                    "expect-page 6\n"
                                    "tap serviceIntro\ntap serviceIntro\ntap serviceIntro\n"
                                    "expect-page 8\n"
                                    "type id_txt demo\n"
                                    "type pass_txt demo1234\n"
                                    "screenshot " +
                                        shot +
                                        "\n"
                                        "tap login_btn\n"
                                        "idle\n"
                                        "advance 500\n"
                                        "expect-page 12\n");
    std::string out;
    EXPECT_EQ(e2e::runProgram(appArgs(svc, script, storage), out), 0) << out;
    EXPECT_NE(out.find("script passed"), std::string::npos) << out;
    EXPECT_TRUE(std::filesystem::exists(shot));

    // The next start signs in by itself; a wrong page id fails at its line.
    const auto wrong = writeScript("tamsel-wrong.txt", "advance 1000\nidle\nexpect-page 8\n");
    std::string out2;
    // Exit status 1 marks a script that failed; the tests below expect 2 for a refused option.
    EXPECT_EQ(e2e::runProgram(appArgs(svc, wrong, storage), out2), 1) << out2;
    EXPECT_NE(out2.find("line 3"), std::string::npos) << out2;
    std::filesystem::remove_all(storage);
    std::filesystem::remove(shot);
}

TEST(ScriptModeE2e, AUserKeySeparatorOtherThanOneCharacterIsRefusedAtStartUp) {
    const auto storage =
        (std::filesystem::temp_directory_path() / ("tamsel-sep-" + std::to_string(::getpid()))).string();
    for (const std::string sep : {"", "ab", "::"}) {
        std::string out;
        // No service is started for this test, since the option has to be refused without one.
        EXPECT_EQ(e2e::runProgram({TAMSEL_APP_BIN, "--headless", "--run-ms", "1", "--storage", storage, "--server",
                                   "http://127.0.0.1:9", "--user-key-sep", sep},
                                  out),
                  2)
            << "'" << sep << "': " << out;
        EXPECT_NE(out.find("--user-key-sep takes exactly one character"), std::string::npos) << out;
    }
    std::filesystem::remove_all(storage);
}

// The transport's time limits come from the command line: a login reply that drips two bytes a
// second ends at the deadline given there (not the 30 s default) with the transport box.
TEST(ScriptModeE2e, TheRequestDeadlineOptionEndsADrippingReply) {
    ServiceProcess svc({});
    ASSERT_TRUE(svc.running()) << svc.output();
    const auto storage =
        (std::filesystem::temp_directory_path() / ("tamsel-deadline-" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(storage);
    ASSERT_TRUE(svc.control("/__control/slow?count=20&rate=2&path=/app/t9d/login.html"));
    // The script expects no page, so it passes although the login fails; its last command, dump,
    // puts the screen's text into the output searched below.
    const auto script = writeScript("tamsel-deadline.txt",
                                    "advance 4000\nidle\n"
                                    "tap serviceIntro\ntap serviceIntro\ntap serviceIntro\n"
                                    "type id_txt demo\ntype pass_txt demo1234\n"
                                    "tap login_btn\nidle\nadvance 500\ndump\n");
    auto args = appArgs(svc, script, storage);
    // At two bytes a second, 800 ms lets through about two bytes, so the deadline falls long
    // before the reply is complete.
    args.insert(args.end(), {"--request-deadline-ms", "800"});
    std::string out;
    EXPECT_EQ(e2e::runProgram(args, out), 0) << out;
    EXPECT_NE(out.find("통신 오류"), std::string::npos) << out;
    std::filesystem::remove_all(storage);
}

TEST(ScriptModeE2e, TimeLimitOptionsRefuseWhatIsNotAWholeNumber) {
    const auto storage =
        (std::filesystem::temp_directory_path() / ("tamsel-limits-" + std::to_string(::getpid()))).string();
    // The cases cover zero, negatives, an empty value, trailing letters, exponent notation and a
    // 20-digit number too large for 64 bits. Zero is refused for the two time options only; the
    // speed option takes it, as the last run checks.
    const struct {
        const char* option;
        const char* value;
    } cases[] = {{"--request-deadline-ms", "0"},     {"--request-deadline-ms", "-5"},
                 {"--request-deadline-ms", "30s"},   {"--download-low-speed", "-1"},
                 {"--download-low-speed", ""},       {"--download-low-speed-ms", "0"},
                 {"--download-low-speed-ms", "1e9"}, {"--request-deadline-ms", "99999999999999999999"}};
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(e2e::runProgram({TAMSEL_APP_BIN, "--headless", "--run-ms", "1", "--storage", storage, "--server",
                                   "http://127.0.0.1:9", c.option, c.value},
                                  out),
                  2)
            << c.option << " '" << c.value << "': " << out;
        // The option's name is part of the searched text, so a message blaming another option
        // would fail.
        EXPECT_NE(out.find(std::string(c.option) + " takes a whole number"), std::string::npos) << out;
    }
    // 0 bytes a second turns the download limit off and is taken.
    std::string out;
    // Runs without a service as well: with both values accepted, a one-millisecond run is expected
    // to end with status 0.
    EXPECT_EQ(e2e::runProgram({TAMSEL_APP_BIN, "--headless", "--run-ms", "1", "--storage", storage, "--server",
                               "http://127.0.0.1:9", "--download-low-speed", "0", "--request-deadline-ms", "5000"},
                              out),
              0)
        << out;
    std::filesystem::remove_all(storage);
}
