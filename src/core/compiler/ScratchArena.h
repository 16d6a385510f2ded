// Scratch memory on the stack for the short lists that one call of a stage builds and drops:
// a rung's link marks, a block's branch ends and words. A list that outgrows it takes its
// memory from the heap and gives it back as it goes; the stack part is never handed out twice,
// and nothing needs releasing when the arena goes, which a stage call that runs for every
// parallel block of a sheet would otherwise pay for each time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory_resource>

namespace vornlet {

template <size_t kBytes>
class ScratchArena {
public:
    ScratchArena() = default;
    ScratchArena(const ScratchArena&) = delete;
    ScratchArena& operator=(const ScratchArena&) = delete;

    std::pmr::memory_resource* Resource() { return &resource_; }

private:
    class StackFirst final : public std::pmr::memory_resource {
    public:
        explicit StackFirst(std::byte* buffer) : begin_(buffer), next_(buffer) {}

    private:
        void* do_allocate(size_t bytes, size_t alignment) override {
            const auto at = reinterpret_cast<uintptr_t>(next_);
            const uintptr_t aligned = (at + alignment - 1) & ~(uintptr_t{alignment} - 1);
            const size_t room = static_cast<size_t>(begin_ + kBytes - next_);
            if (aligned - at <= room && bytes <= room - (aligned - at)) {
                next_ += (aligned - at) + bytes;
                return reinterpret_cast<void*>(aligned);
            }
            return std::pmr::new_delete_resource()->allocate(bytes, alignment);
        }
        void do_deallocate(void* block, size_t bytes, size_t alignment) override {
            const auto* at = static_cast<std::byte*>(block);
            if (at >= begin_ && at < begin_ + kBytes)
                return;
            std::pmr::new_delete_resource()->deallocate(block, bytes, alignment);
        }
        bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
            return this == &other;
        }

        std::byte* begin_;
        std::byte* next_;
    };

    alignas(std::max_align_t) std::array<std::byte, kBytes> buffer_;
    StackFirst resource_{buffer_.data()};
};

}  // namespace vornlet
