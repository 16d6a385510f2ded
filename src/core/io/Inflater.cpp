// The zlib side of inflating a ladder stream, and the raw buffer it can fill.
#include "core/io/Inflater.h"

#include <climits>
#include <cstring>

namespace vornlet {

Inflater::Inflater() {
    if (inflateInit(&zs_) != Z_OK)
        throw ZlibError();
}

Inflater::~Inflater() {
    inflateEnd(&zs_);
}

// The length field sizes the buffer at once, as far as the stream could fill it: deflate packs
// at most about 1032 bytes into one, so a short file that claims a long text does not get the
// memory it claims.
size_t Inflater::Reachable(size_t packedSize) {
    return packedSize > MaxLadderTextSize / 1032 ? MaxLadderTextSize
                                                 : packedSize * 1032 + (1 << 16);
}

// One call of inflate into [next, next + room); true at the stream's end mark.
bool Inflater::Step(char* next, size_t room) {
    zs_.next_out = reinterpret_cast<Bytef*>(next);
    zs_.avail_out = static_cast<uInt>(std::min<size_t>(room, UINT_MAX));
    if (zs_.avail_in == 0 && !in_.empty()) {
        const size_t chunk = std::min<size_t>(in_.size(), UINT_MAX);
        zs_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in_.data()));
        zs_.avail_in = static_cast<uInt>(chunk);
        in_.remove_prefix(chunk);
    }
    const int result = inflate(&zs_, Z_NO_FLUSH);
    if (result == Z_STREAM_END)
        return true;
    const bool cutShort = result == Z_BUF_ERROR && zs_.avail_in == 0 && in_.empty();
    if ((result != Z_OK && result != Z_BUF_ERROR) || cutShort)
        throw ZlibError();
    return false;
}

bool Inflater::WouldYieldMore() {
    char probe = 0;
    while (true) {
        if (Step(&probe, 1))
            return zs_.avail_out == 0;
        if (zs_.avail_out == 0)
            return true;
    }
}

void RawText::resize(size_t size) {
    if (size > capacity_) {
        auto bytes = std::make_unique_for_overwrite<char[]>(size);
        if (size_ > 0)
            std::memcpy(bytes.get(), bytes_.get(), size_);
        bytes_ = std::move(bytes);
        capacity_ = size;
    }
    size_ = size;
}

}  // namespace vornlet
