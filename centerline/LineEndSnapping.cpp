// Stage 12, second half: gathering line ends near free line ends.
#include <algorithm>
#include <cmath>
#include <vector>

#include "centerline/CenterLineTracer.h"
#include "centerline/LinesAtPoints.h"
#include "centerline/PointGrid.h"

namespace glimra::centerline {

namespace {
// Points bucketed by square blocks of cells, kept up to date as they move:
// each block holds a list of its points linked through the points. A point
// moved past the blocks' range sits in the nearest block.
class MovingPointGrid : public PointBlocks {
public:
    explicit MovingPointGrid(const std::vector<Cell>& points)
        : PointBlocks(points), points_(points), next_(points.size(), -1), previous_(points.size(), -1) {
        first_.assign(static_cast<size_t>(rows_) * cols_, -1);
        for (int p = static_cast<int>(points.size()) - 1; p >= 0; --p) Link(p, BlockOf(points[p]));
    }
    // To be called after point p has moved away from the cell it was at.
    void Moved(int p, const Cell& from) {
        const size_t old = BlockOf(from), now = BlockOf(points_[static_cast<size_t>(p)]);
        if (old == now) return;
        const int before = previous_[p], after = next_[p];
        (before >= 0 ? next_[before] : first_[old]) = after;
        if (after >= 0) previous_[after] = before;
        Link(p, now);
    }
    // The points nearer than the square root of limit, in index order.
    void Near(const Cell& at, int limit, std::vector<int>& found) const {
        found.clear();
        const Span span = Around(at, limit);
        for (int r = span.r0; r <= span.r1; ++r)
            for (int c = span.c0; c <= span.c1; ++c)
                for (int p = first_[static_cast<size_t>(r) * cols_ + c]; p >= 0; p = next_[p])
                    if (CenterLineTracer::CellDistSqr(points_[static_cast<size_t>(p)], at) < limit) found.push_back(p);
        std::sort(found.begin(), found.end());
    }

private:
    void Link(int p, size_t block) {
        previous_[p] = -1;
        next_[p] = first_[block];
        if (next_[p] >= 0) previous_[next_[p]] = p;
        first_[block] = p;
    }
    const std::vector<Cell>& points_;
    std::vector<int> first_, next_, previous_;
};
}  // namespace

int CenterLineTracer::SnapNearLineEnds() {
    // The scans over all lines for the ones at a point go through the lines
    // at every point, kept up to date as ends are gathered.
    LinesAtPoints linesAt(SkelLines, SkelPoints.size());
    // Which points lie near a free end is asked of a grid that follows the
    // points moved on the way.
    MovingPointGrid grid(SkelPoints);
    std::vector<int> near;
    int snapped = 0;
    for (int i = 0; i < static_cast<int>(SkelPoints.size()); ++i) {
        // Exactly one line end at i, and c the other end of its line.
        int ends = 0, c = -1;
        for (int k : linesAt.At(i)) {
            const PointPair& l = SkelLines[k];
            ends += (l.first == i) + (l.last == i);
            c = l.first == i ? l.last : l.first;
        }
        if (ends != 1) continue;
        int onward = 0, d = -1;
        for (int k : linesAt.At(c)) {
            const PointPair& l = SkelLines[k];
            if (l.first == c && l.last != i) {
                ++onward;
                d = l.last;
            } else if (l.last == c && l.first != i) {
                ++onward;
                d = l.first;
            }
            if (onward >= 2) break;
        }
        if (onward != 1) continue;
        // Every end near i but c's goes to i; which ends qualify does not
        // depend on the order they are moved in.
        const Cell at = SkelPoints[i];
        grid.Near(at, 49, near);
        for (int q : near) {
            if (q == c || q == i) continue;
            const LinesAtPoints::List linesAtQ = linesAt.At(q);
            const std::vector<int> atQ(linesAtQ.begin(), linesAtQ.end());
            for (int k : atQ) {
                PointPair& l = SkelLines[k];
                const PointPair before = l;
                for (int* end : {&l.first, &l.last})
                    if (*end == q) *end = i;
                linesAt.Moved(k, before, l);
            }
        }
        if (CellDistSqr(at, SkelPoints[c]) < 49) {
            const Cell cc = SkelPoints[c], cd = SkelPoints[d];
            SkelPoints[c] = Cell{static_cast<int>(std::trunc((cc.row + cd.row) / 2.0)),
                                 static_cast<int>(std::trunc((cc.col + cd.col) / 2.0))};
            if (!(SkelPoints[c] == cc)) grid.Moved(c, cc);
        }
        ++snapped;
    }
    return snapped;
}

}  // namespace glimra::centerline
