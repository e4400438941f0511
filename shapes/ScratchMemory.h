#pragma once
// Large scratch arrays for the overlap removal: on large pages, and kept
// for the next call, since fresh memory costs the system a fault and a
// page of zeros for every page, more than the work done in it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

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

// Large-page memory in whole large pages.
struct ScratchBlock {
    void* Data = nullptr;
    std::size_t Bytes = 0;
};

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
        FreeKept();
        Gone() = true;
    }

    // Null once the thread's pool is destroyed at its exit, while the
    // thread's other objects may still give memory back.
    static ScratchPool* OfThisThread() {
        thread_local ScratchPool pool;
        return Gone() ? nullptr : &pool;
    }

    // Bytes rounded up to whole large pages.
    static std::size_t BlockBytes(std::size_t bytes) {
        if (bytes > SIZE_MAX - LargePageBytes) throw std::bad_array_new_length();
        return (bytes + LargePageBytes - 1) / LargePageBytes * LargePageBytes;
    }

    // A kept block that fits, or a new one; the kept ones are let go before
    // a request the system refuses is tried again.
    ScratchBlock Take(std::size_t blockBytes) {
        std::size_t best = count_;
        for (std::size_t k = 0; k < count_; ++k)
            if (blocks_[k].Bytes >= blockBytes && blocks_[k].Bytes <= 2 * blockBytes &&
                (best == count_ || blocks_[k].Bytes < blocks_[best].Bytes))
                best = k;
        if (best != count_) {
            const ScratchBlock block = blocks_[best];
            blocks_[best] = blocks_[--count_];
            kept_ -= block.Bytes;
            return block;
        }
        try {
            return Allocated(blockBytes);
        } catch (const std::bad_alloc&) {
            if (count_ == 0) throw;
            FreeKept();
        }
        return Allocated(blockBytes);
    }
    static ScratchBlock Allocated(std::size_t blockBytes) {
        void* const data = ::operator new(blockBytes, std::align_val_t{LargePageBytes});
        AdviseLargePages(data, blockBytes);
        return ScratchBlock{data, blockBytes};
    }
    // Never allocates, so that it may run while an array is destroyed.
    void Give(ScratchBlock block) noexcept {
        if (kept_ + block.Bytes > KeptBytes || count_ == MaxBlocks) {
            Free(block);
            return;
        }
        blocks_[count_++] = block;
        kept_ += block.Bytes;
    }
    std::size_t HeldBytes() const { return kept_; }
    static void Free(ScratchBlock block) noexcept { ::operator delete(block.Data, std::align_val_t{LargePageBytes}); }

private:
    static constexpr std::size_t MaxBlocks = KeptBytes / LargePageBytes;
    static bool& Gone() {
        thread_local bool gone = false;  // without a destructor: valid until the thread ends
        return gone;
    }
    void FreeKept() noexcept {
        for (std::size_t k = 0; k < count_; ++k) Free(blocks_[k]);
        count_ = 0;
        kept_ = 0;
    }
    ScratchBlock blocks_[MaxBlocks];
    std::size_t count_ = 0;
    std::size_t kept_ = 0;
};

// An array left uninitialised. Large ones in whole large pages from the
// pool, small ones merely aligned to a cache line, an empty one holds
// nothing.
template <class T>
class ScratchArray {
public:
    static_assert(alignof(T) <= 64);

    explicit ScratchArray(std::size_t count) : count_(count) {
        if (count > SIZE_MAX / sizeof(T)) throw std::bad_array_new_length();
        const std::size_t bytes = count * sizeof(T);
        if (bytes == 0) return;
        if (bytes >= LargePageBytes) {
            const std::size_t blockBytes = ScratchPool::BlockBytes(bytes);
            ScratchPool* const pool = ScratchPool::OfThisThread();
            const ScratchBlock block = pool ? pool->Take(blockBytes) : ScratchPool::Allocated(blockBytes);
            data_ = std::unique_ptr<T[], Release>(static_cast<T*>(block.Data), Release{block.Bytes});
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
        void operator()(T* data) const noexcept {
            if (BlockBytes == 0)
                ::operator delete(data, std::align_val_t{64});
            else if (ScratchPool* const pool = ScratchPool::OfThisThread())
                pool->Give(ScratchBlock{data, BlockBytes});
            else
                ScratchPool::Free(ScratchBlock{data, BlockBytes});
        }
    };
    std::size_t count_;
    std::unique_ptr<T[], Release> data_;
};

}  // namespace glimra::shapes::overlap
