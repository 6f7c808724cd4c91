#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace app_test {

using ProgramClock = std::chrono::steady_clock;

// A child process whose standard output (with its standard error, when asked) the test reads
// line by line.
class ProgramChild {
public:
    ProgramChild() = default;
    ProgramChild(const ProgramChild&) = delete;
    ProgramChild& operator=(const ProgramChild&) = delete;
    ~ProgramChild() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            (void)::waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) ::close(out_);
    }

    // The files the next started process writes cannot grow past `bytes` (a full disk): a
    // write past it fails instead of ending the process.
    void LimitFileSize(uint64_t bytes) { fileSizeLimit_ = bytes; }

    bool Start(const std::string& program, const std::vector<std::string>& args, const std::string& folder,
               const std::vector<std::string>& environment, bool withErrors = false) {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0) return false;
        // The given settings replace the inherited ones of the same name.
        std::vector<std::string> envText;
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry(*e);
            const std::string name = entry.substr(0, entry.find('=') + 1);
            const bool replaced = std::any_of(environment.begin(), environment.end(),
                                              [&](const std::string& added) { return added.rfind(name, 0) == 0; });
            if (!replaced) envText.push_back(entry);
        }
        for (const std::string& added : environment) envText.push_back(added);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& entry : envText) envp.push_back(entry.data());
        envp.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ < 0) return false;
        if (pid_ == 0) {
            // A child outliving a test process that died would hold the test's output open,
            // and the test runner would wait on it to the end of its time limit.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::dup2(pipeEnds[1], STDOUT_FILENO);
            if (withErrors) ::dup2(pipeEnds[1], STDERR_FILENO);
            ::close(pipeEnds[0]);
            ::close(pipeEnds[1]);
            if (::chdir(folder.c_str()) != 0) ::_exit(126);
            if (fileSizeLimit_ != 0) {
                const rlimit limit{static_cast<rlim_t>(fileSizeLimit_), static_cast<rlim_t>(fileSizeLimit_)};
                ::signal(SIGXFSZ, SIG_IGN);
                if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(125);
            }
            ::execve(program.c_str(), argv.data(), envp.data());
            ::_exit(127);
        }
        ::close(pipeEnds[1]);
        out_ = pipeEnds[0];
        ::fcntl(out_, F_SETFL, ::fcntl(out_, F_GETFL) | O_NONBLOCK);
        return true;
    }

    // Reads output until a line starts with `prefix`; the rest of that line, or nothing when
    // the output ends or the deadline passes first.
    std::optional<std::string> WaitForLine(const std::string& prefix, ProgramClock::time_point deadline) {
        while (true) {
            for (size_t end = buffered_.find('\n'); end != std::string::npos; end = buffered_.find('\n')) {
                const std::string line = buffered_.substr(0, end);
                buffered_.erase(0, end + 1);
                output_ += line + "\n";
                if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
            }
            if (!ReadSome(deadline)) return std::nullopt;
        }
    }

    // Waits for the exit; its status, or -1 when the deadline passed (the child is killed).
    int WaitForExit(ProgramClock::time_point deadline) {
        while (ProgramClock::now() < deadline) {
            while (ReadSome(ProgramClock::now() + std::chrono::milliseconds(50))) {
            }
            int status = 0;
            const pid_t done = ::waitpid(pid_, &status, WNOHANG);
            if (done == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
        }
        return -1;
    }

    // Sends a signal to the process while it runs.
    void Signal(int signal) {
        if (pid_ > 0) ::kill(pid_, signal);
    }

    // Ends the process at once, as a machine that drops off the net would.
    void Kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        (void)::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    // Stops the process for a while, as a machine too loaded to run it would; its output is
    // read meanwhile.
    void Pause(std::chrono::milliseconds length) {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGSTOP);
        const auto until = ProgramClock::now() + length;
        while (ProgramClock::now() < until) (void)ReadSome(until);
        ::kill(pid_, SIGCONT);
    }

    [[nodiscard]] std::string Output() const { return output_ + buffered_; }
    // The running process's id (0 once it has ended or before it starts).
    [[nodiscard]] pid_t Pid() const { return pid_ > 0 ? pid_ : 0; }

private:
    // False once the output has ended or the deadline passed.
    bool ReadSome(ProgramClock::time_point deadline) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - ProgramClock::now());
        if (left.count() <= 0) return false;
        pollfd wait{out_, POLLIN, 0};
        if (::poll(&wait, 1, static_cast<int>(left.count())) <= 0) return false;
        char chunk[4096];
        const ssize_t got = ::read(out_, chunk, sizeof chunk);
        if (got <= 0) return false;
        buffered_.append(chunk, static_cast<size_t>(got));
        return true;
    }

    pid_t pid_ = -1;
    int out_ = -1;
    uint64_t fileSizeLimit_ = 0;
    std::string buffered_;
    std::string output_;
};

// The ASAN_OPTIONS setting for a child whose leak check is not the test's point: the display
// system keeps its message-bus connection to the end of the process, and on a loaded machine
// the check's stop-the-world pass over a child's threads can itself crash.
inline std::string NoLeakCheckSetting() {
    const char* inherited = std::getenv("ASAN_OPTIONS");
    return std::string("ASAN_OPTIONS=") + (inherited != nullptr ? inherited : "") +
           (inherited != nullptr && inherited[0] != '\0' ? ":" : "") + "detect_leaks=0";
}

// A virtual X display of its own for the program's window path, on a free display number.
class VirtualDisplay {
public:
    static constexpr const char* kServer = "/usr/bin/Xvfb";

    [[nodiscard]] static bool IsInstalled() { return ::access(kServer, X_OK) == 0; }

    // The display's name (":N") once the server answers; empty when it does not start.
    std::string Start() {
        // The server picks the number and writes it on its standard output.
        if (!server_.Start(kServer, {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x800x24"}, "/", {})) {
            return {};
        }
        const std::optional<std::string> number = server_.WaitForLine("", ProgramClock::now() + std::chrono::seconds(20));
        return number.has_value() && !number->empty() ? ":" + *number : std::string();
    }
    // Ends the server at once, as a display that goes away under its programs.
    void Kill() { server_.Kill(); }

private:
    ProgramChild server_;
};

}  // namespace app_test
