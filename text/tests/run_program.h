// Runs quellmark-text (or another program) as a script does: its standard
// input fed from a string, its standard output and error read whole,
// through pipes.
#pragma once

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace quellmark::text::tests {

inline constexpr const char *kProgram = QUELLMARK_TEXT_PROGRAM;

struct Launch {
    std::string program = kProgram;
    std::vector<std::string> arguments = {};
    std::string input = {};
    // Variables set (a value) or unset (none) for the program; LC_ALL is
    // C.UTF-8 unless a test says otherwise.
    std::vector<std::pair<std::string, std::optional<std::string>>> environment = {};
    // When not empty: the input is kept open, and Ctrl+C (SIGINT) is sent
    // once the output holds this text.
    std::string interruptWhen = {};
};

struct Run {
    std::string out, err;
    int exitCode = -1;     // -1 when the program did not exit by itself
    int signal = 0;        // the signal that ended it, if one did
    bool timedOut = false;
};

inline double secondsNow()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

inline Run runProgram(const Launch &launch, double timeLimit = 30)
{
    std::signal(SIGPIPE, SIG_IGN);   // a program that stops reading its input
    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0)
        std::abort();
    const pid_t child = fork();
    if (child == 0) {
        dup2(in[0], 0), dup2(out[1], 1), dup2(err[1], 2);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
            close(fd);
        setenv("LC_ALL", "C.UTF-8", 1);
        for (const auto &[name, value] : launch.environment) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        std::vector<char *> argv{const_cast<char *>(launch.program.c_str())};
        for (const std::string &argument : launch.arguments)
            argv.push_back(const_cast<char *>(argument.c_str()));
        argv.push_back(nullptr);
        execvp(launch.program.c_str(), argv.data());
        _exit(127);
    }
    close(in[0]), close(out[1]), close(err[1]);
    fcntl(in[1], F_SETFL, O_NONBLOCK);

    Run run;
    std::string_view toWrite = launch.input;
    int input = in[1];
    bool interrupted = false;
    auto closeInput = [&] {
        if (input >= 0)
            close(input);
        input = -1;
    };
    if (toWrite.empty() && launch.interruptWhen.empty())
        closeInput();
    const double deadline = secondsNow() + timeLimit;
    std::vector<int> open{out[0], err[0]};
    while (!open.empty()) {
        if (secondsNow() > deadline) {
            run.timedOut = true;
            kill(child, SIGKILL);
            break;
        }
        std::vector<pollfd> wanted;
        for (int fd : open)
            wanted.push_back({fd, POLLIN, 0});
        if (input >= 0 && !toWrite.empty())
            wanted.push_back({input, POLLOUT, 0});
        poll(wanted.data(), wanted.size(), 100);
        for (const pollfd &p : wanted) {
            if (p.fd == input && (p.revents & (POLLOUT | POLLERR))) {
                const ssize_t n = write(input, toWrite.data(), toWrite.size());
                if (n > 0)
                    toWrite.remove_prefix(std::size_t(n));
                if ((n < 0 && errno != EAGAIN) || (toWrite.empty() && launch.interruptWhen.empty()))
                    closeInput();
            } else if (p.fd != input && (p.revents & (POLLIN | POLLHUP | POLLERR))) {
                char chunk[65536];
                const ssize_t n = read(p.fd, chunk, sizeof chunk);
                if (n > 0) {
                    (p.fd == out[0] ? run.out : run.err).append(chunk, std::size_t(n));
                } else {
                    close(p.fd);
                    std::erase(open, p.fd);
                }
            }
        }
        if (!interrupted && !launch.interruptWhen.empty() && toWrite.empty()
            && run.out.find(launch.interruptWhen) != std::string::npos) {
            kill(child, SIGINT);
            interrupted = true;
        }
    }
    closeInput();
    for (int fd : open)
        close(fd);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        run.signal = WTERMSIG(status);
    return run;
}

// The lines of `text`, without their line breaks.
inline std::vector<std::string> linesOf(std::string_view text)
{
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.emplace_back(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

} // namespace quellmark::text::tests
