// A localization table: parsed, and when it parses, installed as the bundle's table and asked
// for each of its keys and for keys it lacks.
#include "FuzzInput.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/LocalizedStrings.h"

#include <cstdlib>
#include <stdexcept>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input = fuzzing::asText(data, size);
    std::map<std::string, std::string> table;
    try {
        table = platform::parseStringsTable(input);
    } catch (const std::runtime_error&) {
        return 0;
    }
    const fs::path root = fuzzing::scratchFolder();
    fs::create_directories(root / "fz.lproj");
    fuzzing::writeFile(root / "fz.lproj" / "Localizable.json", input);
    auto bundle = std::make_shared<platform::Bundle>(root);
    bundle->setLocalization("fz");
    platform::Bundle::setMain(bundle);
    platform::resetLocalizedStrings();
    // An empty translation shows the English key.
    for (const auto& [key, value] : table)
        if (platform::localizedString(key) != (value.empty() ? key : value)) std::abort();
    if (table.count("OK") == 0 && platform::localizedString("OK") != "OK") std::abort();
    return 0;
}
