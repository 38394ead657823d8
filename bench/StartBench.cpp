// Start to first frame: the app run headless for one frame and then exiting, beside a one-frame
// SDL program linked with the same libraries (bench/startup/FirstFrameReference.cpp). Each
// iteration starts each process once and waits for it, the two in turns so that both see the
// same load: `ratio` is the app's total time over the reference's, `pairRatioMedian` the
// median of the iterations' ratios.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Seconds from the start of `argv` to its exit; negative when it could not run or failed.
double runOnce(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_StartToFirstFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string storage = std::filesystem::temp_directory_path() / "tamsel-start-bench";
    std::filesystem::create_directories(storage);
    // No service answers on port 9: the app starts, draws its first frame and exits.
    const std::vector<std::string> app = {TAMSEL_APP_PATH, "--headless",         "--run-ms",  "0",
                                          "--server",      "http://127.0.0.1:9", "--storage", storage};
    const std::vector<std::string> reference = {TAMSEL_FIRST_FRAME_REFERENCE};
    double ours = 0, theirs = 0;
    std::vector<double> pairRatios;
    for (auto _ : state) {
        // Which of the two goes first alternates, so that neither always starts on what the
        // other left behind (a warm file cache, a core just woken).
        const bool appFirst = pairRatios.size() % 2 == 0;
        const double first = runOnce(appFirst ? app : reference), second = runOnce(appFirst ? reference : app);
        const double a = appFirst ? first : second, b = appFirst ? second : first;
        if (a < 0 || b < 0) {
            state.SkipWithError("the app or the reference did not run");
            break;
        }
        ours += a;
        theirs += b;
        pairRatios.push_back(a / b);
        state.SetIterationTime(a);
    }
    state.counters["referenceMs"] = benchmark::Counter(theirs * 1000, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
    // The median of the pairs' ratios: a burst of load elsewhere moves one pair, not the figure.
    if (!pairRatios.empty()) {
        std::nth_element(pairRatios.begin(), pairRatios.begin() + pairRatios.size() / 2, pairRatios.end());
        state.counters["pairRatioMedian"] = pairRatios[pairRatios.size() / 2];
    }
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace
