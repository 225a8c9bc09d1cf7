// The preferences file as found on disk: loading, every typed read of every key, and saving
// again. A file that loads must save and load back to the same values; a damaged one must be
// kept, byte for byte, where the player is told it is.
#include "FuzzInput.h"

#include "platform/foundation/Preferences.h"

#include <cstdlib>

namespace fs = std::filesystem;

namespace {

void require(bool holds) {
    if (!holds) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& folder = fuzzing::scratchFolder();
    fuzzing::emptyFolder(folder);
    const fs::path file = folder / "preferences.json";
    const std::string input = fuzzing::asText(data, size);
    fuzzing::writeFile(file, input);

    platform::Preferences prefs(file);
    for (const auto& [key, value] : prefs.values().items()) {
        (void)prefs.integerForKey(key);
        (void)prefs.boolForKey(key);
        (void)prefs.stringForKey(key);
        (void)prefs.stringArrayForKey(key);
        require(prefs.hasObject(key));
    }
    if (!prefs.loadError().empty()) {
        const auto kept = platform::readWholeFile(fs::path(file.string() + ".damaged"));
        require(kept && *kept == input);
    }

    require(prefs.synchronize());
    const platform::Preferences again(file);
    require(again.loadError().empty());
    require(again.values() == prefs.values());
    return 0;
}
