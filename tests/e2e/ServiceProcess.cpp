/*
 * Starts the service and the app as child processes for the end-to-end tests and reads what they
 * print through a pipe. Both go through one spawn helper: the service runs until its object is
 * destroyed or killed, while a program run is waited for and its output and exit status handed
 * back. The service is given port 0, so its real ports have to be read from its output before a
 * request can be sent.
 */
#include "ServiceProcess.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <httplib.h>

extern char** environ;

namespace e2e {

namespace fs = std::filesystem;

namespace {
// The process id keeps parallel test programs apart and the counter keeps calls apart: in process
// 4242 the first service folder ends in service-4242-1.
std::string freshFolder(const std::string& stem) {
    auto base = fs::temp_directory_path() / ("tamsel-e2e-" + stem + "-" + std::to_string(::getpid()));
    static int counter = 0;
    auto dir = base.string() + "-" + std::to_string(++counter);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Starts a program with its stdout (and, if asked, stderr) on a pipe; the pid and the read end.
struct Spawned {
    pid_t pid = -1;
    int fd = -1;
};
// argv points into args, which therefore has to live until the spawn returns. The parent closes
// its write end afterwards; if it stayed open, read would not report the end of output when the
// child exits. The caller owns the returned fd, and a pid of -1 means nothing was started.
Spawned spawnWithOutput(std::vector<std::string> args, bool withStderr) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (::pipe(out) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    if (withStderr) posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (rc != 0) {
        ::close(out[0]);
        return {};
    }
    return {pid, out[0]};
}

int portAfter(const std::string& text, const std::string& marker) {
    auto at = text.find(marker);
    if (at == std::string::npos) return -1;
    return std::atoi(text.c_str() + at + marker.size());
}
}  // namespace

ServiceProcess::ServiceProcess(Options o) {
    dataDir_ = freshFolder("service");
    std::vector<std::string> args{TAMSEL_SERVICE_BIN, "--port", "0", "--data", dataDir_, "--control", "--seed", "7"};
    if (o.tls) {
        args.insert(args.end(),
                    {"--tls-port", "0", "--cert", o.certDir + "/server.pem", "--key", o.certDir + "/server.key"});
    }
    const Spawned child = spawnWithOutput(args, false);
    if (child.pid < 0) return;
    pid_ = child.pid;
    const int out[1] = {child.fd};
    // Read until the ports are named (bounded: 20 s of real time).
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    char buf[512];
    while (std::chrono::steady_clock::now() < until) {
        pollfd p{out[0], POLLIN, 0};
        if (::poll(&p, 1, 100) > 0) {
            const auto n = ::read(out[0], buf, sizeof buf);
            if (n <= 0) break;
            output_.append(buf, static_cast<size_t>(n));
        }
        port_ = portAfter(output_, "listening on ");
        tlsPort_ = portAfter(output_, "listening tls on ");
        // A read can end inside a number: "listening on 54" would give port 54 although 54321 was
        // being written. Requiring a newline after the last "listening" rules that out.
        if (port_ > 0 && (!o.tls || tlsPort_ > 0) &&
            output_.find('\n', output_.rfind("listening")) != std::string::npos)
            break;
    }
    ::close(out[0]);
}

// Gives the service 50 waits of 20 ms, about a second, to end on SIGTERM, then forces it. The
// guard matters: kill with pid -1 would signal every process the user may signal.
ServiceProcess::~ServiceProcess() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        for (int i = 0; i < 50; ++i) {
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    std::error_code ec;
    fs::remove_all(dataDir_, ec);
}

// Kills without a chance to shut down and reaps at once; resetting pid_ keeps the destructor from
// signalling a number that may belong to another process by then.
void ServiceProcess::kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

bool ServiceProcess::control(const std::string& pathAndQuery) {
    httplib::Client client("127.0.0.1", port_);
    client.set_connection_timeout(5);
    auto res = client.Post(pathAndQuery.c_str(), "", "application/x-www-form-urlencoded");
    return res && res->status == 200;
}

// Appends to output rather than replacing it. Returns the exit status, or -1 if the program could
// not be started, died by a signal or outlived its time: timeoutMs for reading, then 100 waits of
// 20 ms, about two seconds, for the exit.
int runProgram(const std::vector<std::string>& args, std::string& output, int timeoutMs) {
    const Spawned child = spawnWithOutput(args, true);
    if (child.pid < 0) return -1;
    const pid_t pid = child.pid;
    const int out[1] = {child.fd};
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    char buf[4096];
    while (std::chrono::steady_clock::now() < until) {
        pollfd p{out[0], POLLIN, 0};
        if (::poll(&p, 1, 100) > 0) {
            const auto n = ::read(out[0], buf, sizeof buf);
            if (n <= 0) break;
            output.append(buf, static_cast<size_t>(n));
        }
    }
    ::close(out[0]);
    int status = 0;
    for (int i = 0; i < 100; ++i) {
        if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return -1;
}

// Makes the certificates once per process and then hands out the same folder. A failed script
// clears the name, so the caller gets an empty string and the next call tries again.
std::string testCertificates() {
    static std::string dir;
    if (!dir.empty()) return dir;
    dir = freshFolder("cert");
    const std::string cmd = std::string(TAMSEL_SOURCE_DIR) + "/scripts/make-cert " + dir + " >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) dir.clear();
    return dir;
}

}  // namespace e2e
