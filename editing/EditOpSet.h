#pragma once
// A small set of operation numbers, as the main window passes them to the
// edit entries ({0}, {1, 2}, ...). Elements outside the set's width are
// ignored.
#include <cstdint>
#include <initializer_list>

namespace glimra::editing {

template <typename Bits>
class TOpSet {
public:
    static constexpr int Width = static_cast<int>(sizeof(Bits) * 8);

    constexpr TOpSet() = default;
    constexpr TOpSet(std::initializer_list<int> elements) {
        for (int e : elements) Include(e);
    }

    constexpr void Include(int element) {
        if (element >= 0 && element < Width) bits_ = static_cast<Bits>(bits_ | (Bits{1} << element));
    }
    constexpr bool Has(int element) const {
        return element >= 0 && element < Width && (bits_ >> element) & 1u;
    }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr void Clear() { bits_ = 0; }
    constexpr Bits Bitmask() const { return bits_; }
    constexpr bool operator==(const TOpSet&) const = default;

private:
    Bits bits_ = 0;
};

using TEditOps = TOpSet<std::uint8_t>;
using TSearchOps = TOpSet<std::uint16_t>;

}  // namespace glimra::editing
