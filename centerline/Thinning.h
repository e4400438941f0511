#pragma once
// Thinning of the cell box on bit rows: 64 cells per word, so that one pass
// evaluates the removal and line-end rules for a whole word of cells with a
// few shifts and masks.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace glimra::centerline {

// A set of cells of a rows x cols box, bit c % 64 of word c / 64 of its row.
// Two empty rows above and below and an empty word on either side of each
// row make every neighbour read up to two rows away a plain read.
class CellBits {
public:
    CellBits(int rows, int cols);

    int Rows() const { return rows_; }
    int Cols() const { return cols_; }
    int Words() const { return words_; }
    // Row r for -2 <= r < Rows() + 2; words -1 and Words() are the empty guards.
    uint64_t* Row(int r) { return &bits_[static_cast<size_t>(r + 2) * stride_ + 1]; }
    const uint64_t* Row(int r) const { return &bits_[static_cast<size_t>(r + 2) * stride_ + 1]; }
    bool Test(int r, int c) const { return (Row(r)[c >> 6] >> (c & 63)) & 1; }
    void Set(int r, int c) { Row(r)[c >> 6] |= uint64_t{1} << (c & 63); }
    // Sets cells 0 to count - 1 of row r whose byte equals 1.
    void SetFromBytes(int r, const uint8_t* bytes, int count);
    // Word k of row r: the cells whose eight neighbours are all set.
    uint64_t Surrounded(int r, int k) const;

private:
    int rows_, cols_, words_, stride_;
    std::vector<uint64_t> bits_;
};

// The two thinnings of a raster: peeling alone (base) and peeling with the
// line ends cleared after every pass (leaf).
struct ThinnedCells {
    CellBits base;
    CellBits leaf;
    int basePasses = 0;  // passes of the base run that removed cells
    int leafPasses = 0;  // passes of the leaf run, its last one included
};

// Both runs repeat until a pass peels nothing. A cell is peeled when some
// neighbour n has four set edge neighbours and each edge neighbour of the
// cell is n, touches n, or is empty; a line end is a set cell whose
// neighbourhood matches one of the end templates. Cells outside the box are
// empty.
ThinnedCells ThinCells(const CellBits& raster);

}  // namespace glimra::centerline
