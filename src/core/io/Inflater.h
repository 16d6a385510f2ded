// Inflating the zlib stream of a ladder file, slice by slice, with the limits that keep a
// damaged or hostile file from costing more memory than the text it can really give.
#pragma once

#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string_view>

#include "core/base/Errors.h"
#include "core/io/FileLimits.h"

namespace vornlet {

// Inflates the zlib stream in `in` into a buffer, up to `wanted` bytes; whatever follows is
// not read. A stream that ends early yields just its bytes. One that would give more than
// MaxLadderTextSize, or is damaged or cut short, fails with ZlibError.
class Inflater {
public:
    Inflater();
    ~Inflater();
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    // Fills out, a std::string or a RawText, with the text. watch sees the bytes made so far
    // after each slice, but only once out is as large as it will become, so that what it saw
    // stays in place while the rest is written behind it; out is the caller's, so it also
    // outlives a failed inflate.
    template <typename Buffer, typename Watch>
    void Inflate(std::string_view in, size_t wanted, Buffer& out, Watch&& watch) {
        in_ = in;
        const size_t limit = std::min(wanted, MaxLadderTextSize);
        const size_t first = std::min(limit, Reachable(in.size()));
        size_t produced = 0;
        while (produced < limit) {
            if (produced == out.size())
                out.resize(std::min(limit, std::max(2 * produced, first)));
            const size_t room = std::min(out.size() - produced, kSlice);
            const bool ended = Step(out.data() + produced, room);
            produced += room - zs_.avail_out;
            if (ended) {
                out.resize(produced);
                return;
            }
            if (out.size() == limit)
                watch(std::string_view(out.data(), produced));
        }
        if (wanted > limit && WouldYieldMore())
            throw ZlibError();
    }

private:
    // Small enough for a reader of the text to follow closely, large enough that zlib's own
    // cost per call does not count.
    static constexpr size_t kSlice = size_t{256} << 10;

    static size_t Reachable(size_t packedSize);
    bool Step(char* next, size_t room);
    bool WouldYieldMore();

    z_stream zs_{};
    std::string_view in_;
};

// A text buffer whose new room is left unset, since inflating writes all of it: a string
// would fill it with zeros first, which for a big file costs up to a fifth of the inflate.
class RawText {
public:
    char* data() { return bytes_.get(); }
    size_t size() const { return size_; }
    std::string_view View() const { return {bytes_.get(), size_}; }
    // Keeps the bytes that the new size still holds.
    void resize(size_t size);

private:
    std::unique_ptr<char[]> bytes_;
    size_t capacity_ = 0;
    size_t size_ = 0;
};

}  // namespace vornlet
