#pragma once
// The local service as a child process on free loopback ports, for end-to-end tests: started
// with a fresh data folder, read until it names its ports, stopped (SIGTERM, then SIGKILL)
// when the test ends.
#include <string>
#include <vector>

namespace e2e {

class ServiceProcess {
public:
    struct Options {
        bool tls = false;
        std::string certDir;  // with tls: ca.pem, server.pem, server.key
    };
    explicit ServiceProcess(Options options);
    ~ServiceProcess();
    ServiceProcess(const ServiceProcess&) = delete;
    ServiceProcess& operator=(const ServiceProcess&) = delete;

    bool running() const { return pid_ > 0 && port_ > 0; }
    int port() const { return port_; }
    int tlsPort() const { return tlsPort_; }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string tlsBase() const { return "https://localhost:" + std::to_string(tlsPort_); }
    const std::string& dataDir() const { return dataDir_; }
    const std::string& output() const { return output_; }

    // A control request (fault injection, clock) over plain HTTP; true on a 200.
    bool control(const std::string& pathAndQuery);
    // Stops the process at once (a service that goes away in the middle of a download).
    void kill();

private:
    int pid_ = -1;
    int port_ = -1, tlsPort_ = -1;
    std::string dataDir_;
    std::string output_;
};

// Runs a program to its end (bounded), with its output (stdout and stderr) captured; returns
// its exit code, or -1 when it could not start or was stopped at the time limit.
int runProgram(const std::vector<std::string>& args, std::string& output, int timeoutMs = 120000);

// Makes the test certificates once per run (scripts/make-cert) and returns their folder.
std::string testCertificates();

}  // namespace e2e
