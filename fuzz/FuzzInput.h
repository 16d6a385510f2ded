// Reading a fuzzer's bytes as a sequence of small choices, and the finding a harness reports
// when the code under test breaks one of its promises.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace vornlet::fuzz {

// Hands out the input front to back; once it is used up every choice reads as zero, so a
// short input is still a complete (if dull) run.
class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size)
        : rest_(reinterpret_cast<const char*>(data), size) {}
    explicit ByteReader(std::string_view bytes) : rest_(bytes) {}

    bool Empty() const { return rest_.empty(); }

    uint8_t Byte() {
        if (rest_.empty())
            return 0;
        const auto value = static_cast<uint8_t>(rest_.front());
        rest_.remove_prefix(1);
        return value;
    }

    // A value from first to last, both included.
    int Between(int first, int last) {
        const auto span = static_cast<unsigned>(last - first + 1);
        const unsigned high = Byte();
        const unsigned raw = (high << 8) | Byte();
        return first + static_cast<int>(raw % span);
    }

    bool Flag() { return (Byte() & 1) != 0; }

    // A text of up to 255 bytes: a length byte, then that many bytes.
    std::string Text() {
        const size_t wanted = Byte();
        const size_t length = std::min(wanted, rest_.size());
        std::string text(rest_.substr(0, length));
        rest_.remove_prefix(length);
        return text;
    }

    // Everything up to the first zero byte, which is consumed too.
    std::string UpToZero() {
        const size_t end = std::min(rest_.find('\0'), rest_.size());
        std::string text(rest_.substr(0, end));
        rest_.remove_prefix(std::min(end + 1, rest_.size()));
        return text;
    }

    std::string_view Rest() const { return rest_; }

private:
    std::string_view rest_;
};

// A broken promise of the code under test: libFuzzer records the input that led here.
[[noreturn]] inline void Finding(const char* what) {
    std::fprintf(stderr, "fuzz finding: %s\n", what);
    std::abort();
}

inline void Require(bool condition, const char* what) {
    if (!condition)
        Finding(what);
}

}  // namespace vornlet::fuzz
