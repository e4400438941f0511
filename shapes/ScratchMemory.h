#pragma once
// Large scratch arrays for the overlap removal: on large pages, and kept
// for the next call, since fresh memory costs the system a fault and a
// page of zeros for every page, more than the work done in it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include <sys/mman.h>

namespace glimra::shapes::overlap {

// Big arrays whose parts are visited all over: with large pages the
// address translations stay cached, and fresh memory is mapped in far
// fewer steps.
constexpr std::size_t LargePageBytes = std::size_t{2} << 20;

inline void AdviseLargePages(void* data, std::size_t bytes) {
    constexpr std::uintptr_t page = LargePageBytes;
    const auto first = (reinterpret_cast<std::uintptr_t>(data) + page - 1) & ~(page - 1);
    const auto last = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(page - 1);
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

// Blocks of large-page memory given back, each thread its own, up to a
// bound; a block is taken again for a request it fits without wasting more
// than half of it.
class ScratchPool {
public:
    static constexpr std::size_t KeptBytes = std::size_t{160} << 20;

    ScratchPool() = default;
    ScratchPool(const ScratchPool&) = delete;
    ScratchPool& operator=(const ScratchPool&) = delete;
    ~ScratchPool() {
        for (const Block& block : blocks_) Free(block.Data);
    }

    static ScratchPool& OfThisThread() {
        thread_local ScratchPool pool;
        return pool;
    }

    // Bytes rounded up to whole large pages.
    static std::size_t BlockBytes(std::size_t bytes) { return (bytes + LargePageBytes - 1) / LargePageBytes * LargePageBytes; }

    void* Take(std::size_t blockBytes) {
        auto best = blocks_.end();
        for (auto block = blocks_.begin(); block != blocks_.end(); ++block)
            if (block->Bytes >= blockBytes && block->Bytes <= 2 * blockBytes &&
                (best == blocks_.end() || block->Bytes < best->Bytes))
                best = block;
        if (best == blocks_.end()) {
            void* const data = ::operator new(blockBytes, std::align_val_t{LargePageBytes});
            AdviseLargePages(data, blockBytes);
            return data;
        }
        void* const data = best->Data;
        kept_ -= best->Bytes;
        blocks_.erase(best);
        return data;
    }
    void Give(void* data, std::size_t blockBytes) {
        if (kept_ + blockBytes > KeptBytes) {
            Free(data);
            return;
        }
        blocks_.push_back(Block{data, blockBytes});
        kept_ += blockBytes;
    }

private:
    struct Block {
        void* Data;
        std::size_t Bytes;
    };
    static void Free(void* data) { ::operator delete(data, std::align_val_t{LargePageBytes}); }
    std::vector<Block> blocks_;
    std::size_t kept_ = 0;
};

// An array left uninitialised. Large ones in whole large pages from the
// pool, small ones merely aligned to a cache line, an empty one holds
// nothing.
template <class T>
class ScratchArray {
public:
    explicit ScratchArray(std::size_t count) : count_(count) {
        const std::size_t bytes = count * sizeof(T);
        if (bytes == 0) return;
        if (bytes >= LargePageBytes) {
            const std::size_t blockBytes = ScratchPool::BlockBytes(bytes);
            data_ = std::unique_ptr<T[], Release>(static_cast<T*>(ScratchPool::OfThisThread().Take(blockBytes)),
                                                  Release{blockBytes});
        } else {
            data_ = std::unique_ptr<T[], Release>(static_cast<T*>(::operator new(bytes, std::align_val_t{64})), Release{0});
        }
    }
    ScratchArray(ScratchArray&& other) noexcept : count_(std::exchange(other.count_, 0)), data_(std::move(other.data_)) {}
    ScratchArray& operator=(ScratchArray&& other) noexcept {
        swap(other);
        return *this;
    }
    T& operator[](std::size_t index) { return data_[index]; }
    const T& operator[](std::size_t index) const { return data_[index]; }
    T* begin() { return data_.get(); }
    T* end() { return data_.get() + count_; }
    const T* begin() const { return data_.get(); }
    const T* end() const { return data_.get() + count_; }
    std::size_t size() const { return count_; }
    void swap(ScratchArray& other) noexcept {
        std::swap(count_, other.count_);
        data_.swap(other.data_);
    }

private:
    struct Release {
        std::size_t BlockBytes = 0;  // 0 for a small array of its own
        void operator()(T* data) const {
            if (BlockBytes == 0)
                ::operator delete(data, std::align_val_t{64});
            else
                ScratchPool::OfThisThread().Give(data, BlockBytes);
        }
    };
    std::size_t count_;
    std::unique_ptr<T[], Release> data_;
};

}  // namespace glimra::shapes::overlap
