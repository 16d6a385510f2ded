// Ladder-file bytes made and read with plain zlib calls, independent of the code under test.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace vornlet {

inline std::string LittleEndian(uint32_t value) {
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

inline std::string ZlibStream(const std::string& text, int level = 9) {
    uLongf size = compressBound(text.size());
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                  reinterpret_cast<const Bytef*>(text.data()), text.size(), level) != Z_OK) {
        throw std::runtime_error("compress2 failed");
    }
    out.resize(size);
    return out;
}

// A ladder file as any zlib at level 9 makes it: length, then the stream.
inline std::string LadderBytes(const std::string& text, uint32_t textLength) {
    return LittleEndian(textLength) + ZlibStream(text);
}
inline std::string LadderBytes(const std::string& text) {
    return LadderBytes(text, static_cast<uint32_t>(text.size()));
}

inline std::string Uncompress(const std::string& stream, size_t size) {
    std::string out(size, '\0');
    uLongf outSize = size;
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &outSize,
                   reinterpret_cast<const Bytef*>(stream.data()), stream.size()) != Z_OK) {
        throw std::runtime_error("uncompress failed");
    }
    out.resize(outSize);
    return out;
}

}  // namespace vornlet
