/*
 * Searches parsed view trees depth first by id or tag and picks the JSON answers out of a
 * program's output. Found pointers lead into the caller's tree and live no longer than it.
 */
#include "DumpQuery.h"

namespace testsupport {

namespace {

template <typename Matches>
const nlohmann::json* findFirst(const nlohmann::json& view, const Matches& matches) {
    // Calling value() on anything but an object would throw.
    if (!view.is_object()) return nullptr;
    if (matches(view)) return &view;
    if (const auto subviews = view.find("subviews"); subviews != view.end())
        for (const auto& sub : *subviews)
            if (const auto* found = findFirst(sub, matches)) return found;
    return nullptr;
}

} // namespace

const nlohmann::json* findId(const nlohmann::json& view, const std::string& id) {
    return findFirst(view, [&](const nlohmann::json& v) { return v.value("id", "") == id; });
}

// A view without a tag counts as tag 0, so findTag(view, 0) can match an untagged one.
const nlohmann::json* findTag(const nlohmann::json& view, int tag) {
    return findFirst(view, [&](const nlohmann::json& v) { return v.value("tag", 0) == tag; });
}

std::vector<nlohmann::json> dumpsOf(const ProgramRun& run) {
    std::vector<nlohmann::json> dumps;
    for (const auto& line : run.outLines())
        if (!line.empty() && line.front() == '{') dumps.push_back(nlohmann::json::parse(line));
    return dumps;
}

} // namespace testsupport
