#pragma once
#include <string>
#include <vector>

// Splits UTF-8 text into its characters, one string each. A malformed byte stands alone.
std::vector<std::string> utf8Characters(const std::string& text);
