#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace platform {

// Where the preferences and the stand-ins' state live.
class DataDirectory {
public:
    static std::filesystem::path defaultPath(); // $XDG_DATA_HOME/torvanta or ~/.local/share/torvanta
    static const std::filesystem::path& current();
    static void setCurrent(std::filesystem::path dir);
};

// An exclusive lock on a data directory, held for the life of the process, so that a second
// instance on the same directory is refused instead of both writing.
class InstanceLock {
public:
    // Returns nothing (and sets `error`) when another process holds the directory.
    static std::unique_ptr<InstanceLock> acquire(const std::filesystem::path& dir, std::string& error);
    ~InstanceLock();

private:
    explicit InstanceLock(int fd) : fd_(fd) {}
    int fd_;
};

} // namespace platform
