/*
 * Starts a program with three pipes and talks to it line by line or in one go. The constructor
 * spawns it, pump does the polling and reading for both readLine and finish, and a descriptor of
 * -1 marks a closed pipe throughout. Output collects in buffers that keep their text, with an
 * offset separating what readLine has handed out from what finish still returns. Once finish has
 * stored the exit status, the destructor no longer kills or waits for the process.
 */
#include "Subprocess.h"

#include <cerrno>
#include <csignal>
#include <sstream>
#include <stdexcept>

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace testsupport {

std::vector<std::string> ProgramRun::outLines() const {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

namespace {

std::vector<std::string> mergedEnvironment(const std::map<std::string, std::string>& changes) {
    std::map<std::string, std::string> vars;
    // Going through a map gives each variable one entry, so a change replaces the inherited value
    // instead of adding a second one.
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const auto eq = entry.find('=');
        if (eq != std::string::npos) vars[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& [key, value] : changes) {
        if (value.empty()) vars.erase(key);
        else vars[key] = value;
    }
    std::vector<std::string> out;
    for (const auto& [key, value] : vars) out.push_back(key + "=" + value);
    return out;
}

// The result points into `strings`, which must stay alive and unchanged while it is used. The
// closing null ends the array, as argv and envp require.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (auto& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

} // namespace

RunningProgram::RunningProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                               const std::map<std::string, std::string>& environment) {
    // A program that quits before reading its input must not kill the test with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    int in[2], out[2], err[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0 || ::pipe(err) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    // After the dup2 calls the child needs none of the original descriptors. If it kept in[1], it
    // would hold its own input open and never see the end of it.
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) posix_spawn_file_actions_addclose(&actions, fd);

    std::vector<std::string> argStore{program.string()};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<std::string> envStore = mergedEnvironment(environment);
    auto argv = pointers(argStore), envp = pointers(envStore);
    // This call does not search PATH, so a bare name is looked up in the current directory.
    const int spawned = posix_spawn(&pid_, argStore[0].c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop the child's ends: while it held out[1] or err[1], reading those pipes
    // would never reach the end.
    for (int fd : {in[0], out[1], err[1]}) ::close(fd);
    in_ = in[1], out_ = out[0], err_ = err[0];
    if (spawned != 0) {
        pid_ = -1;
        throw std::runtime_error("cannot start " + argStore[0]);
    }
}

RunningProgram::~RunningProgram() {
    if (pid_ > 0 && !status_) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    for (int* fd : {&in_, &out_, &err_}) closeFd(*fd);
}

void RunningProgram::closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

void RunningProgram::writeLine(const std::string& line) {
    const std::string text = line + "\n";
    std::size_t written = 0;
    // Once finish has closed the input, this loop does not run and the line is dropped.
    while (written < text.size() && in_ >= 0) {
        const ssize_t n = ::write(in_, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw std::runtime_error("the program no longer reads its input");
        written += static_cast<std::size_t>(n);
    }
}

bool RunningProgram::pump(int timeoutMs, const std::string* input, std::size_t* written) {
    // Both outputs have ended; this is what stops the loop in finish.
    if (out_ < 0 && err_ < 0) return false;
    std::vector<pollfd> fds;
    if (input && in_ >= 0) fds.push_back({in_, POLLOUT, 0});
    if (out_ >= 0) fds.push_back({out_, POLLIN, 0});
    if (err_ >= 0) fds.push_back({err_, POLLIN, 0});
    const int ready = ::poll(fds.data(), fds.size(), timeoutMs);
    // An interrupted poll returns true so that the caller simply tries again.
    if (ready < 0) return errno == EINTR;
    if (ready == 0) return false;
    for (const pollfd& p : fds) {
        if (!p.revents) continue;
        if (p.fd == in_) {
            const ssize_t n = ::write(in_, input->data() + *written, input->size() - *written);
            if (n > 0) *written += static_cast<std::size_t>(n);
            // Closing the pipe tells the program its input is over. A failed write closes it too,
            // since the program may stop reading early and still have output to collect.
            if (n <= 0 || *written == input->size()) closeFd(in_);
            continue;
        }
        char buffer[4096];
        const ssize_t n = ::read(p.fd, buffer, sizeof buffer);
        const bool isOut = p.fd == out_;
        if (n <= 0) {
            closeFd(isOut ? out_ : err_);
            continue;
        }
        (isOut ? outBuffer_ : errText_).append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

std::optional<std::string> RunningProgram::readLine(int timeoutMs) {
    for (;;) {
        // The search starts after the lines already handed out: with "a\nb\n" the first call
        // returns "a" and moves the offset to 2.
        const auto end = outBuffer_.find('\n', outRead_);
        if (end != std::string::npos) {
            std::string line = outBuffer_.substr(outRead_, end - outRead_);
            outRead_ = end + 1;
            return line;
        }
        // The timeout starts anew with each pump. A last line without a newline is not returned
        // here but stays for finish.
        if (out_ < 0 || !pump(timeoutMs, nullptr, nullptr)) return std::nullopt;
    }
}

ProgramRun RunningProgram::finish(const std::string& input) {
    std::size_t written = 0;
    // With nothing to write, the input is closed at once so that the program sees its end.
    if (input.empty()) closeFd(in_);
    while (pump(-1, &input, &written)) {}
    closeFd(in_);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {}
    // A program killed by signal 9 reports 128 + 9 = 137, as a shell would.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // Lines already taken by readLine are left out of the output, while the error text is
    // complete.
    return {*status_, outBuffer_.substr(outRead_), errText_};
}

ProgramRun runProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                      const std::string& input, const std::map<std::string, std::string>& environment) {
    return RunningProgram(program, args, environment).finish(input);
}

} // namespace testsupport
