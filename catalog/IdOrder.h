#pragma once
// Maps a record ID to its position in a catalog list. Dense IDs use a plain
// table; a huge largest ID (a damaged file header) switches to a hash map so
// that one bad number cannot claim gigabytes.
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace glimra::catalog {

class IdOrder {
public:
    // Forgets every entry; Length() becomes length, and every ID below it
    // maps to -1 until Set.
    void Reset(long long length, std::size_t expectedEntries);
    // Records position for id; a later call for the same ID wins. Negative
    // IDs and IDs at or beyond Length() are not recorded.
    void Set(int id, int position);
    // Position of id, -1 when no record has it.
    int Find(int id) const;
    // Largest ID + 1 at the last rebuild; 0 before any.
    long long Length() const { return length_; }

    // Tables up to this length are always dense.
    static constexpr long long DenseLimit = 1 << 16;

private:
    long long length_ = 0;
    bool dense_ = true;
    std::vector<int> table_;
    std::unordered_map<int, int> map_;
};

}  // namespace glimra::catalog
