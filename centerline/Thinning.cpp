#include "centerline/Thinning.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace glimra::centerline {

CellBits::CellBits(int rows, int cols)
    : rows_(rows),
      cols_(cols),
      words_((cols + 63) / 64),
      stride_(words_ + 2),
      bits_(static_cast<size_t>(rows + 4) * stride_, 0) {}

namespace {

// Word k of a row moved one cell along, so that each bit reads its west
// (left) or east (right) neighbour; the guard words supply the carries.
inline uint64_t West(const uint64_t* row, int k) { return (row[k] << 1) | (row[k - 1] >> 63); }
inline uint64_t East(const uint64_t* row, int k) { return (row[k] >> 1) | (row[k + 1] << 63); }

// Bit i: byte i of the eight equals 1.
inline uint8_t BytesEqualToOne(uint64_t eight) {
    constexpr uint64_t Ones = 0x0101010101010101u, Low7 = 0x7f7f7f7f7f7f7f7fu;
    const uint64_t x = eight ^ Ones;
    const uint64_t zeroHigh = ~(((x & Low7) + Low7) | x | Low7);  // 0x80 where a byte of x is 0
    return static_cast<uint8_t>(((zeroHigh >> 7) * 0x0102040810204080u) >> 56);
}

}  // namespace

void CellBits::SetFromBytes(int r, const uint8_t* bytes, int count) {
    // Eight bytes read as one word hold byte i in bits 8i to 8i + 7.
    static_assert(std::endian::native == std::endian::little);
    uint64_t* row = Row(r);
    int c = 0;
    for (; c + 8 <= count; c += 8) {
        uint64_t eight;
        std::memcpy(&eight, bytes + c, 8);
        row[c >> 6] |= static_cast<uint64_t>(BytesEqualToOne(eight)) << (c & 63);
    }
    for (; c < count; ++c)
        if (bytes[c] == 1) Set(r, c);
}

uint64_t CellBits::Surrounded(int r, int k) const {
    const uint64_t *up = Row(r - 1), *mid = Row(r), *down = Row(r + 1);
    return up[k] & West(up, k) & East(up, k) & West(mid, k) & East(mid, k) & down[k] & West(down, k) &
           East(down, k);
}

namespace {

// One run's pass machinery: the scratch rows of a pass beside the cells.
// A row's marks depend on the rows at most two away only, so a pass looks
// at the rows near those that changed since the same test last ran; on the
// others it would mark nothing again.
class Thinner {
public:
    explicit Thinner(const CellBits& cells)
        : interior_(cells.Rows(), cells.Cols()),
          marks_(cells.Rows(), cells.Cols()),
          peelStale_(static_cast<size_t>(cells.Rows()) + 4, 1),
          endsStale_(static_cast<size_t>(cells.Rows()) + 4, 1) {
        markedRows_.reserve(static_cast<size_t>(cells.Rows()));
    }

    // Marks the cells the peeling rule removes; true when there are any.
    bool MarkPeeled(const CellBits& s) {
        const int rows = s.Rows(), words = s.Words();
        // Cells with four set edge neighbours, set or not themselves.
        for (int r = 0; r < rows; ++r) {
            if (!Near(peelStale_, r, 1)) continue;
            const uint64_t *up = s.Row(r - 1), *mid = s.Row(r), *down = s.Row(r + 1);
            uint64_t* out = interior_.Row(r);
            for (int k = 0; k < words; ++k) out[k] = up[k] & down[k] & West(mid, k) & East(mid, k);
        }
        // Per neighbour n with four set edge neighbours: the edge neighbours
        // of the cell that neither are n nor touch n are empty.
        return MarkRows(s, peelStale_, 2, [&](int r, int k) {
            const uint64_t *up = s.Row(r - 1), *mid = s.Row(r), *down = s.Row(r + 1);
            const uint64_t *iUp = interior_.Row(r - 1), *iMid = interior_.Row(r), *iDown = interior_.Row(r + 1);
            const uint64_t eU = ~up[k], eD = ~down[k], eL = ~West(mid, k), eR = ~East(mid, k);
            const uint64_t viaUpper = iUp[k] | (eR & West(iUp, k)) | (eL & East(iUp, k));
            const uint64_t viaLower = iDown[k] | (eR & West(iDown, k)) | (eL & East(iDown, k));
            const uint64_t viaSide = (eR & West(iMid, k)) | (eL & East(iMid, k));
            return (eD & viaUpper) | (eU & viaLower) | viaSide;
        });
    }

    // Marks the line ends; true when there are any. Every end template wants
    // the west neighbour empty; beyond it, the lower row empty and west-upper
    // with upper or east, or east-upper with east; or the upper row empty and
    // west-lower with lower or east, or east-lower with east.
    bool MarkEnds(const CellBits& s) {
        return MarkRows(s, endsStale_, 1, [&](int r, int k) {
            const uint64_t *up = s.Row(r - 1), *mid = s.Row(r), *down = s.Row(r + 1);
            const uint64_t eUL = ~West(up, k), eU = ~up[k], eUR = ~East(up, k);
            const uint64_t eL = ~West(mid, k), eR = ~East(mid, k);
            const uint64_t eDL = ~West(down, k), eD = ~down[k], eDR = ~East(down, k);
            const uint64_t upperEmpty = eUL & eU & eUR, lowerEmpty = eDL & eD & eDR;
            const uint64_t fromUpper = lowerEmpty & ((eUL & (eU | eR)) | (eUR & eR));
            const uint64_t fromLower = upperEmpty & ((eDL & (eD | eR)) | (eDR & eR));
            return eL & (fromUpper | fromLower);
        });
    }

    // Clears the cells that the last test marked.
    void ClearMarked(CellBits& s) {
        for (int r : markedRows_) {
            uint64_t* row = s.Row(r);
            const uint64_t* marked = marks_.Row(r);
            for (int k = 0; k < s.Words(); ++k) row[k] &= ~marked[k];
            peelStale_[static_cast<size_t>(r) + 2] = 1;
            endsStale_[static_cast<size_t>(r) + 2] = 1;
        }
    }

    bool Peel(CellBits& s) {
        if (!MarkPeeled(s)) return false;
        ClearMarked(s);
        return true;
    }

private:
    // Marks the set cells for which rule(r, k) holds, on the rows within
    // reach of the rows marked stale; true when there are any.
    template <typename Rule>
    bool MarkRows(const CellBits& s, std::vector<uint8_t>& stale, int reach, Rule&& rule) {
        markedRows_.clear();
        for (int r = 0; r < s.Rows(); ++r) {
            if (!Near(stale, r, reach)) continue;
            const uint64_t* set = s.Row(r);
            uint64_t* out = marks_.Row(r);
            uint64_t any = 0;
            for (int k = 0; k < s.Words(); ++k) {
                out[k] = set[k] == 0 ? 0 : set[k] & rule(r, k);
                any |= out[k];
            }
            if (any != 0) markedRows_.push_back(r);
        }
        std::fill(stale.begin(), stale.end(), 0);
        return !markedRows_.empty();
    }

    // Whether a row within reach of row r changed; two empty entries pad each end.
    static bool Near(const std::vector<uint8_t>& stale, int r, int reach) {
        for (int q = r - reach; q <= r + reach; ++q)
            if (stale[static_cast<size_t>(q) + 2]) return true;
        return false;
    }

    CellBits interior_;
    CellBits marks_;
    // Per row (offset by two): changed since the peeling or the end test last ran.
    std::vector<uint8_t> peelStale_, endsStale_;
    std::vector<int> markedRows_;
};

}  // namespace

ThinnedCells ThinCells(const CellBits& raster) {
    // The base run's passes are the leaf run's peeling until the leaf run
    // first finds a line end, so the leaf run goes first and the base run
    // picks up from its cells just before that first clearing.
    ThinnedCells out{raster, raster};
    Thinner thinner(raster);
    bool shared = true, basePeeling = true;
    for (bool peeled = true; peeled;) {
        peeled = thinner.Peel(out.leaf);
        ++out.leafPasses;
        if (shared && peeled) ++out.basePasses;
        if (thinner.MarkEnds(out.leaf)) {
            if (shared) {
                out.base = out.leaf;
                basePeeling = peeled;
                shared = false;
            }
            thinner.ClearMarked(out.leaf);
        }
    }
    if (shared) {
        out.base = out.leaf;
        basePeeling = false;
    }
    if (basePeeling) {
        Thinner baseThinner(out.base);
        while (baseThinner.Peel(out.base)) ++out.basePasses;
    }
    return out;
}

}  // namespace glimra::centerline
