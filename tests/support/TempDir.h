#pragma once
#include <filesystem>
#include <string>

namespace testsupport {

// Makes a fresh, empty folder `prefix`-XXXXXX under the system's temporary folder; throws
// std::runtime_error when it cannot. The caller removes it.
std::filesystem::path makeTempDir(const std::string& prefix);

// A fresh temporary folder, removed with everything in it at the end of the scope.
class TempDir {
public:
    explicit TempDir(const std::string& prefix = "torvanta-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    // Writes `text` to `relative`, making the folders on the way; returns the file.
    std::filesystem::path write(const std::string& relative, const std::string& text) const;

private:
    std::filesystem::path path_;
};

// The whole of `file`; empty when it cannot be read.
std::string readText(const std::filesystem::path& file);

} // namespace testsupport
