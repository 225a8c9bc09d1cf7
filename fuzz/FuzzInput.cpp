/*
 * Turns a fuzzer's raw bytes into strings and files, and fixes the random sources so that an input
 * runs alike each time. The scratch folder is made on first use and shared for the rest of the
 * process. Files of one input therefore stay there for the next until emptyFolder clears them.
 */
#include "FuzzInput.h"

#include "platform/foundation/Random.h"

#include <fstream>
#include <memory>
#include <stdexcept>

#include <stdlib.h>

namespace fuzzing {

namespace fs = std::filesystem;

std::string asText(const std::uint8_t* data, std::size_t size) {
    return size == 0 ? std::string() : std::string(reinterpret_cast<const char*>(data), size);
}

void writeFile(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    // Flushed here because the stream's destructor would hide a write error; a failed open shows
    // here as well.
    if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
}

namespace {

class Scratch {
public:
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "torvanta-fuzz-XXXXXX").string();
        // mkdtemp writes the chosen name over the six X characters, so the path is taken from the
        // string afterwards.
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder");
        path = pattern;
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

// A fixed-seed generator: the draws of one input are the same on every run.
class RepeatableRandom final : public platform::RandomSource {
public:
    std::uint32_t next() override {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        // The low bits of such a generator repeat soonest; the shift keeps the upper 31.
        return static_cast<std::uint32_t>(state_ >> 33);
    }

private:
    std::uint64_t state_ = 0x2545F4914F6CDD1DULL;
};

} // namespace

const fs::path& scratchFolder() {
    static const Scratch scratch;
    return scratch.path;
}

void emptyFolder(const fs::path& folder) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) fs::remove_all(entry.path(), ec);
}

void useRepeatableRandom() {
    platform::RandomSource::setSystem(std::make_shared<RepeatableRandom>());
    platform::SeededRandom::shared().seed(1);
}

} // namespace fuzzing
