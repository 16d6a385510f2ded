// Scratch memory on the stack for the short lists that one call of a stage builds and drops:
// a rung's link marks, a block's branch ends and words. A list that outgrows it takes its
// memory from the heap.
#pragma once

#include <array>
#include <cstddef>
#include <memory_resource>

namespace vornlet {

template <size_t kBytes>
class ScratchArena {
public:
    ScratchArena() = default;
    ScratchArena(const ScratchArena&) = delete;
    ScratchArena& operator=(const ScratchArena&) = delete;

    std::pmr::memory_resource* Resource() { return &arena_; }

private:
    alignas(std::max_align_t) std::array<std::byte, kBytes> buffer_;
    std::pmr::monotonic_buffer_resource arena_{buffer_.data(), buffer_.size()};
};

}  // namespace vornlet
