#pragma once
// The shapes of one layer, group or container in stacking order, the first
// at the back. Kept in blocks so that putting a shape in the middle or
// taking one out, and finding a shape's place, cost far less than the
// length of the list; the plain list that readers see is rebuilt only when
// it is read after a change.
#include <cstddef>
#include <memory>
#include <vector>

namespace glimra::drawhost {

class Shape;
using ShapePtr = std::shared_ptr<Shape>;
using ShapeList = std::vector<ShapePtr>;

class SiblingList;

// One run of neighbouring shapes of a sibling list.
struct SiblingBlock {
    const SiblingList* owner = nullptr;
    std::size_t position = 0;  // in the list's blocks
    std::size_t first = 0;     // index of the first shape in the whole list, when known
    ShapeList shapes;
};

class SiblingList {
public:
    SiblingList() = default;
    ~SiblingList();
    // Shapes point at the blocks that hold them.
    SiblingList(const SiblingList&) = delete;
    SiblingList& operator=(const SiblingList&) = delete;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const ShapeList& View() const;
    operator const ShapeList&() const { return View(); }  // NOLINT: reads as the plain list
    ShapeList::const_iterator begin() const { return View().begin(); }
    ShapeList::const_iterator end() const { return View().end(); }
    const ShapePtr& back() const;

    // Index is clamped to the size.
    void Insert(std::size_t index, const ShapePtr& shape);
    void push_back(const ShapePtr& shape) { Insert(size_, shape); }
    // Npos when the shape is not in this list.
    std::size_t IndexOf(const Shape& shape) const;
    // Takes the shape out; returns where it was, npos when it was not here.
    std::size_t Remove(const Shape& shape);

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

private:
    // Brings the blocks' first indices up to date as far as Block.
    void UpdateFirstIndices(std::size_t block) const;
    void InsertBlock(std::size_t position, std::unique_ptr<SiblingBlock> block);
    void EraseBlock(std::size_t position);
    void Changed(std::size_t block);

    std::vector<std::unique_ptr<SiblingBlock>> blocks_;
    std::size_t size_ = 0;
    mutable std::size_t firstIndicesValid_ = 0;  // blocks before this one know their first index
    mutable ShapeList view_;
    mutable bool viewStale_ = false;
};

}  // namespace glimra::drawhost
