#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

// What every fuzz target needs of its input and of the disk.
namespace fuzzing {

std::string asText(const std::uint8_t* data, std::size_t size);

// Writes `bytes` to `file`, replacing it; throws when the disk refuses.
void writeFile(const std::filesystem::path& file, const std::string& bytes);

// A folder for one fuzz target's files, made once per process and removed at its end.
const std::filesystem::path& scratchFolder();

// Empties `folder` without removing it.
void emptyFolder(const std::filesystem::path& folder);

// Random sources that give the same numbers on every run, so a kept input fails again the
// same way.
void useRepeatableRandom();

} // namespace fuzzing
