/*
 * Tests the lock that keeps two processes off one data directory, and the default place of that
 * directory. The lock is tried from a forked child, which sends its result back through a pipe
 * while the parent holds or has released its own lock. The path test changes HOME and
 * XDG_DATA_HOME for the whole process and puts them back at the end.
 */
#include "tests/support/TempDir.h"
#include "platform/foundation/DataDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {
namespace {

using testsupport::TempDir;

// What a fresh process gets when it tries to lock `dir`: "" for success, else the message.
std::string acquireInChild(const std::filesystem::path& dir) {
    int fds[2];
    if (::pipe(fds) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        std::string error;
        const auto lock = InstanceLock::acquire(dir, error);
        const std::string answer = lock ? "" : error;
        // On success the answer is empty and nothing is written, so the parent reads straight to
        // the end and returns "".
        [[maybe_unused]] auto n = ::write(fds[1], answer.data(), answer.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string answer;
    char buffer[256];
    // Reads until the end of the pipe, which comes only once every write end is closed; that is
    // why the parent closes its own copy first.
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) answer.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    ::waitpid(child, nullptr, 0);
    return answer;
}

TEST(InstanceLock, SecondProcessOnTheSameDirectoryIsRefusedUntilTheFirstEnds) {
    TempDir folder;
    const auto dir = folder / "data";
    std::string error;
    auto lock = InstanceLock::acquire(dir, error);
    ASSERT_TRUE(lock) << error;

    EXPECT_EQ(acquireInChild(dir), "Torvanta is already running with data directory " + dir.string());
    // The lock belongs to one directory, so another is free while the first is still held.
    EXPECT_EQ(acquireInChild(folder / "other"), "");

    lock.reset();
    EXPECT_EQ(acquireInChild(dir), "");
}

TEST(DataDirectory, DefaultFollowsTheDataHome) {
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    const char* savedHome = std::getenv("HOME");
    // Copied because setenv may invalidate the pointers getenv gave. The optional keeps an unset
    // variable apart from an empty one, so that restore can unset it again.
    const std::optional<std::string> xdg = savedXdg ? std::optional<std::string>(savedXdg) : std::nullopt;
    const std::optional<std::string> home = savedHome ? std::optional<std::string>(savedHome) : std::nullopt;

    ::setenv("HOME", "/home/player", 1);
    ::setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(DataDirectory::defaultPath(), "/data/home/torvanta");
    ::setenv("XDG_DATA_HOME", "", 1);
    // An empty XDG_DATA_HOME counts as unset, and the path is built from HOME.
    EXPECT_EQ(DataDirectory::defaultPath(), "/home/player/.local/share/torvanta");
    ::setenv("XDG_DATA_HOME", "relative/path", 1); // not absolute: ignored
    EXPECT_EQ(DataDirectory::defaultPath(), "/home/player/.local/share/torvanta");

    auto restore = [](const char* name, const std::optional<std::string>& value) {
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    };
    restore("XDG_DATA_HOME", xdg);
    restore("HOME", home);
}

} // namespace
} // namespace platform
