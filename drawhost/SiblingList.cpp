/*
 * Keeps shapes in stacking order as a row of blocks, each shape pointing back at its block. Insert
 * and Remove edit one block, then split or merge to bound block sizes, while IndexOf follows the
 * back-pointer and adds the block's first index to the offset inside it. First indices and the
 * plain list are caches, so an edit must keep them, the back-pointers and the block positions in
 * step.
 */
#include "drawhost/SiblingList.h"

#include <algorithm>

#include "drawhost/Shape.h"

namespace glimra::drawhost {

namespace {
// Blocks split past this size; a few hundred keeps both the scan inside a
// block and the walk over the blocks short for lists of many thousands.
constexpr std::size_t MaxBlockSize = 256;
}  // namespace

// Shapes are shared and may outlive the list, so their pointers to the dying blocks are cleared.
SiblingList::~SiblingList() {
    for (const auto& block : blocks_)
        for (const ShapePtr& shape : block->shapes) shape->siblingBlock_ = nullptr;
}

// The reference is to the cache itself: changes at the top edit it in place and a later call may
// refill it, so iterators must not be held across changes.
const ShapeList& SiblingList::View() const {
    if (viewStale_) {
        view_.clear();
        view_.reserve(size_);
        for (const auto& block : blocks_) view_.insert(view_.end(), block->shapes.begin(), block->shapes.end());
        viewStale_ = false;
    }
    return view_;
}

// The list must not be empty. Otherwise the last block has a shape, since Remove drops a block it
// empties.
const ShapePtr& SiblingList::back() const { return blocks_.back()->shapes.back(); }

// Each first index builds on the block before: blocks of 200, 150 and 90 shapes get 0, 200 and
// 350.
void SiblingList::UpdateFirstIndices(std::size_t block) const {
    for (; firstIndicesValid_ <= block && firstIndicesValid_ < blocks_.size(); ++firstIndicesValid_) {
        const std::size_t i = firstIndicesValid_;
        blocks_[i]->first = i == 0 ? 0 : blocks_[i - 1]->first + blocks_[i - 1]->shapes.size();
    }
}

// The changed block keeps its own first index; only later ones shift, hence block + 1.
void SiblingList::Changed(std::size_t block) {
    firstIndicesValid_ = std::min(firstIndicesValid_, block + 1);
    viewStale_ = true;
}

// Positions are renumbered at once, unlike first indices, because IndexOf and Remove read them
// directly.
void SiblingList::InsertBlock(std::size_t position, std::unique_ptr<SiblingBlock> block) {
    block->owner = this;
    blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(position), std::move(block));
    for (std::size_t i = position; i < blocks_.size(); ++i) blocks_[i]->position = i;
    firstIndicesValid_ = std::min(firstIndicesValid_, position);
}

void SiblingList::EraseBlock(std::size_t position) {
    blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(position));
    for (std::size_t i = position; i < blocks_.size(); ++i) blocks_[i]->position = i;
    firstIndicesValid_ = std::min(firstIndicesValid_, position);
}

void SiblingList::Insert(std::size_t index, const ShapePtr& shape) {
    index = std::min(index, size_);
    if (blocks_.empty()) InsertBlock(0, std::make_unique<SiblingBlock>());
    // The block that holds Index, or the last one for an index at the end.
    std::size_t target = blocks_.size() - 1;
    if (index < size_) {
        UpdateFirstIndices(blocks_.size() - 1);
        // Finds the first block starting past the index and steps back one: with firsts 0, 200 and
        // 350, index 200 gives block 1, offset 0.
        auto found = std::upper_bound(blocks_.begin(), blocks_.end(), index,
                                      [](std::size_t value, const auto& block) { return value < block->first; });
        target = static_cast<std::size_t>(found - blocks_.begin()) - 1;
    } else {
        UpdateFirstIndices(target);
    }
    SiblingBlock& block = *blocks_[target];
    const std::size_t offset = index - block.first;
    block.shapes.insert(block.shapes.begin() + static_cast<std::ptrdiff_t>(offset), shape);
    shape->siblingBlock_ = &block;
    // Shapes added at the top keep the plain list current, so that reading
    // it between additions stays cheap.
    const bool atTop = index == size_ && !viewStale_;
    ++size_;
    Changed(target);
    if (atTop) {
        view_.push_back(shape);
        viewStale_ = false;
    }
    // A block reaching 257 shapes keeps 128 and passes 129 to a new block after it. The order is
    // unchanged, so view_ needs no update.
    if (block.shapes.size() > MaxBlockSize) {
        auto half = std::make_unique<SiblingBlock>();
        const auto middle = block.shapes.begin() + static_cast<std::ptrdiff_t>(block.shapes.size() / 2);
        half->shapes.assign(middle, block.shapes.end());
        block.shapes.erase(middle, block.shapes.end());
        for (const ShapePtr& moved : half->shapes) moved->siblingBlock_ = half.get();
        InsertBlock(target + 1, std::move(half));
    }
}

std::size_t SiblingList::IndexOf(const Shape& shape) const {
    const SiblingBlock* block = shape.siblingBlock_;
    if (!block || block->owner != this) return npos;
    auto found = std::find_if(block->shapes.begin(), block->shapes.end(),
                              [&](const ShapePtr& each) { return each.get() == &shape; });
    if (found == block->shapes.end()) return npos;
    UpdateFirstIndices(block->position);
    return block->first + static_cast<std::size_t>(found - block->shapes.begin());
}

std::size_t SiblingList::Remove(const Shape& shape) {
    const std::size_t index = IndexOf(shape);
    if (index == npos) return npos;
    SiblingBlock* block = shape.siblingBlock_;
    const std::size_t position = block->position;
    const bool fromTop = index + 1 == size_ && !viewStale_;
    // Cleared before the erase, which may release the shape's last owner.
    const_cast<Shape&>(shape).siblingBlock_ = nullptr;
    block->shapes.erase(block->shapes.begin() + static_cast<std::ptrdiff_t>(index - block->first));
    --size_;
    Changed(position);
    if (fromTop) {
        view_.pop_back();
        viewStale_ = false;
    }
    // A block left with under 32 shapes takes in its successor if both fit in 256: 31 and 225
    // merge, 31 and 226 do not.
    if (block->shapes.empty()) {
        EraseBlock(position);
    } else if (block->shapes.size() < MaxBlockSize / 8 && position + 1 < blocks_.size() &&
               block->shapes.size() + blocks_[position + 1]->shapes.size() <= MaxBlockSize) {
        // Scattered removals must not leave a long run of tiny blocks.
        ShapeList& next = blocks_[position + 1]->shapes;
        for (const ShapePtr& moved : next) moved->siblingBlock_ = block;
        block->shapes.insert(block->shapes.end(), next.begin(), next.end());
        next.clear();
        EraseBlock(position + 1);
    }
    return index;
}

}  // namespace glimra::drawhost
