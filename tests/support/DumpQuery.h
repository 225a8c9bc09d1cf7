#pragma once
// Reading the view trees of `dump` answers.
#include "tests/support/Subprocess.h"

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace testsupport {

// The first view, depth first from `view` itself, with this identifier or tag; null when
// there is none. Trees of any shape are searched: a view without subviews ends its branch.
const nlohmann::json* findId(const nlohmann::json& view, const std::string& id);
const nlohmann::json* findTag(const nlohmann::json& view, int tag);

// The `dump -` answers among a run's lines of output, in order.
std::vector<nlohmann::json> dumpsOf(const ProgramRun& run);

} // namespace testsupport
