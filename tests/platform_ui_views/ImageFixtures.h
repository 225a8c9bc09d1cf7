#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;

inline void appendBigEndian(Bytes& out, std::uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// The signature and the IHDR chunk of a PNG (nothing after it; the size reader needs no more).
inline Bytes pngHeader(std::uint32_t width, std::uint32_t height) {
    Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    appendBigEndian(out, 13, 4);
    out.insert(out.end(), {'I', 'H', 'D', 'R'});
    appendBigEndian(out, width, 4);
    appendBigEndian(out, height, 4);
    out.insert(out.end(), {8, 6, 0, 0, 0});
    appendBigEndian(out, 0, 4); // CRC, not checked
    return out;
}

// Start of image, an APP0 segment, then a frame header of the given marker.
inline Bytes jpegHeader(std::uint32_t width, std::uint32_t height, unsigned char frameMarker = 0xC0) {
    Bytes out{0xFF, 0xD8, 0xFF, 0xE0};
    appendBigEndian(out, 16, 2);
    out.insert(out.end(), {'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0});
    out.insert(out.end(), {0xFF, frameMarker});
    appendBigEndian(out, 17, 2);
    out.push_back(8);
    appendBigEndian(out, height, 2);
    appendBigEndian(out, width, 2);
    out.insert(out.end(), {3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1});
    out.insert(out.end(), {0xFF, 0xD9});
    return out;
}

inline std::filesystem::path writeFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}
