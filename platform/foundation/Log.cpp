/*
 * Writes each line to stderr with a prefix, then passes the bare line to the sink if one is set.
 */
#include "Log.h"

#include <cstdio>

namespace platform {

namespace {
std::function<void(const std::string&)>& sink() {
    static std::function<void(const std::string&)> s;
    return s;
}
} // namespace

void log(const std::string& line) {
    std::fprintf(stderr, "torvanta: %s\n", line.c_str());
    if (auto& s = sink()) s(line);
}

void setLogSink(std::function<void(const std::string&)> s) { sink() = std::move(s); }

} // namespace platform
