/*
 * Chooses the folder for the program's data and guards it with a lock file. The current directory
 * is a process-wide setting that stays empty until setCurrent() is called; defaultPath() only
 * computes a path and stores nothing. The lock belongs to the open descriptor, so it lasts as long
 * as the InstanceLock object.
 */
#include "DataDirectory.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

namespace {
fs::path& currentSlot() {
    static fs::path dir;
    return dir;
}
} // namespace

fs::path DataDirectory::defaultPath() {
    // A relative XDG_DATA_HOME is invalid and ignored, as the base-directory rules say.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return fs::path(xdg) / "torvanta";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        // Without a usable HOME the user database supplies the home folder; if that fails too, the
        // working directory is used.
        const passwd* entry = ::getpwuid(::getuid());
        home = entry ? entry->pw_dir : nullptr;
    }
    if (home && *home) return fs::path(home) / ".local" / "share" / "torvanta";
    return fs::current_path() / ".torvanta";
}

const fs::path& DataDirectory::current() { return currentSlot(); }
void DataDirectory::setCurrent(fs::path dir) { currentSlot() = std::move(dir); }

std::unique_ptr<InstanceLock> InstanceLock::acquire(const fs::path& dir, std::string& error) {
    const fs::path file = dir / ".lock";
    std::error_code ec;
    // An error here is not examined on its own, since open() below then fails and reports it.
    fs::create_directories(dir, ec);
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "Cannot use the data directory " + dir.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once because close() may change errno.
        const int saved = errno;
        ::close(fd);
        if (saved == EWOULDBLOCK) error = "Torvanta is already running with data directory " + dir.string();
        else error = "Cannot lock the data directory " + dir.string() + ": " + std::strerror(saved);
        return nullptr;
    }
    return std::unique_ptr<InstanceLock>(new InstanceLock(fd));
}

InstanceLock::~InstanceLock() {
    // Closing the descriptor releases the lock; the ".lock" file itself stays behind.
    if (fd_ >= 0) ::close(fd_);
}

} // namespace platform
