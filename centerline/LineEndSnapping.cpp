// Stage 12, second half: gathering line ends near free line ends.
#include <cmath>

#include "centerline/CenterLineTracer.h"

namespace glimra::centerline {

int CenterLineTracer::SnapNearLineEnds() {
    int snapped = 0;
    for (int i = 0; i < static_cast<int>(SkelPoints.size()); ++i) {
        int ends = 0, c = -1;
        for (const PointPair& l : SkelLines) {
            if (l.first == i) {
                ++ends;
                c = l.last;
            }
            if (ends < 2 && l.last == i) {
                ++ends;
                c = l.first;
            }
            if (ends >= 2) break;
        }
        if (ends != 1) continue;
        int onward = 0, d = -1;
        for (const PointPair& l : SkelLines) {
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
        const Cell at = SkelPoints[i];
        for (PointPair& l : SkelLines)
            for (int* end : {&l.first, &l.last})
                if (*end != c && CellDistSqr(SkelPoints[*end], at) < 49) *end = i;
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
