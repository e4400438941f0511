/*
 * Stores positions by ID in a plain array or a hash map, chosen anew at each Reset from the wanted
 * length and the number of records. Set and Find follow that choice behind the same range check,
 * so an ID outside the length never reaches either store.
 */
#include "catalog/IdOrder.h"

#include <algorithm>

namespace glimra::catalog {

void IdOrder::Reset(long long length, std::size_t expectedEntries) {
    length_ = std::max(0LL, length);
    // Dense while the table stays within a small multiple of the records.
    const long long denseBound =
        std::max(DenseLimit, static_cast<long long>(expectedEntries) * 8);
    // With 10000 records the bound is max(65536, 80000) = 80000, so a length of 90000 uses the
    // map.
    dense_ = length_ <= denseBound;
    table_.clear();
    map_.clear();
    if (dense_) {
        table_.assign(static_cast<std::size_t>(length_), -1);
    } else {
        map_.reserve(expectedEntries);
    }
}

void IdOrder::Set(int id, int position) {
    if (id < 0 || id >= length_) return;
    if (dense_) {
        table_[static_cast<std::size_t>(id)] = position;
    } else {
        map_[id] = position;
    }
}

int IdOrder::Find(int id) const {
    if (id < 0 || id >= length_) return -1;
    if (dense_) return table_[static_cast<std::size_t>(id)];
    const auto found = map_.find(id);
    return found == map_.end() ? -1 : found->second;
}

}  // namespace glimra::catalog
