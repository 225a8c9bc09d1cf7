#include "DataDirectory.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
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
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "torvanta";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/torvanta";
    return fs::path(".torvanta");
}

const fs::path& DataDirectory::current() { return currentSlot(); }
void DataDirectory::setCurrent(fs::path dir) { currentSlot() = std::move(dir); }

std::unique_ptr<InstanceLock> InstanceLock::acquire(const fs::path& dir, std::string& error) {
    const fs::path file = dir / ".lock";
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "Cannot use the data directory " + dir.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        error = "Torvanta is already running with the data directory " + dir.string() + ".";
        return nullptr;
    }
    return std::unique_ptr<InstanceLock>(new InstanceLock(fd));
}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) ::close(fd_);
}

} // namespace platform
