#pragma once
// The model's containers own their elements as unique pointers; reading an
// element by index checks the index first.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace glimra::shapes {

template <class Items>
auto& CheckedItem(Items& items, int index, const char* what) {
    if (index < 0 || static_cast<std::size_t>(index) >= items.size())
        throw std::out_of_range(std::string(what) + " index out of range");
    return *items[static_cast<std::size_t>(index)];
}

}  // namespace glimra::shapes
