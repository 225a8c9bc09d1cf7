#pragma once
// Reading the game's state as its script interface reports it: `dump -` trees, the shipped
// answer lists and the preferences file.
#include "platform/foundation/Bundle.h"
#include "tests/support/DumpQuery.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <stdlib.h>

namespace gamedump {

struct Key {
    int tag;
    std::string title;
    double y;
};

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The shipped answer list of a language, as the game reads it.
inline std::vector<std::string> answerList(const std::string& resource) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(platform::Bundle::defaultResourceRoot())) {
        if (entry.path().filename() != resource + ".txt") continue;
        std::vector<std::string> entries;
        std::stringstream text(readFile(entry.path()));
        for (std::string item; std::getline(text, item, ',');) entries.push_back(item);
        return entries;
    }
    throw std::runtime_error("no answer list " + resource);
}

inline std::filesystem::path makeDataDir(const std::string& prefix) { return testsupport::makeTempDir(prefix); }

// The letter keys of a view tree (tags 17 to 23 and 26 to 33), in tree order.
inline void collectKeys(const nlohmann::json& view, std::vector<Key>& keys) {
    const int tag = view.value("tag", 0);
    if (view.value("class", "") == "Button" && ((tag >= 17 && tag <= 23) || (tag >= 26 && tag <= 33)))
        keys.push_back({tag, view.value("title", ""), view["frame"][1].get<double>()});
    for (const auto& sub : view["subviews"]) collectKeys(sub, keys);
}

using testsupport::findId;
using testsupport::findTag;

} // namespace gamedump
