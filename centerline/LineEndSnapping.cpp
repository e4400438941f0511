// Stage 12, second half: gathering line ends near free line ends.
#include <cmath>

#include "centerline/CenterLineTracer.h"
#include "centerline/LinesAtPoints.h"

namespace glimra::centerline {

int CenterLineTracer::SnapNearLineEnds() {
    // The scans over all lines for the ones at a point go through the lines
    // at every point, kept up to date as ends are gathered.
    LinesAtPoints linesAt(SkelLines, SkelPoints.size());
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
        for (int q = 0; q < static_cast<int>(SkelPoints.size()); ++q) {
            if (q == c || q == i || CellDistSqr(SkelPoints[q], at) >= 49) continue;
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
        }
        ++snapped;
    }
    return snapped;
}

}  // namespace glimra::centerline
