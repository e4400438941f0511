#include "editing/OverlapSelection.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "shapes/PlaneGeometry.h"

namespace glimra::editing {

namespace {

// Cells keyed by their two indices; far coordinates are clamped, which
// only makes a cell hold more stones.
class StoneGrid {
public:
    explicit StoneGrid(double cell) : cell_(cell) {}

    std::int64_t Index(double v) const {
        const double k = std::floor(v / cell_);
        return static_cast<std::int64_t>(std::clamp(k, -1e9, 1e9));
    }
    static std::uint64_t Key(std::int64_t cx, std::int64_t cy) {
        return (static_cast<std::uint64_t>(cx) << 32) ^ static_cast<std::uint32_t>(cy);
    }
    void Add(int stone, double x, double y) { cells_[Key(Index(x), Index(y))].push_back(stone); }

    // The stones in the cells that a disc of Reach around (X, Y) touches.
    template <typename Visit>
    void Near(double x, double y, double reach, Visit&& visit) const {
        const std::int64_t x0 = Index(x - reach), x1 = Index(x + reach);
        const std::int64_t y0 = Index(y - reach), y1 = Index(y + reach);
        for (std::int64_t cx = x0; cx <= x1; ++cx)
            for (std::int64_t cy = y0; cy <= y1; ++cy) {
                auto it = cells_.find(Key(cx, cy));
                if (it != cells_.end())
                    for (int stone : it->second) visit(stone);
            }
    }

private:
    double cell_;
    std::unordered_map<std::uint64_t, std::vector<int>> cells_;
};

bool TooClose(const OverlapStone& a, const OverlapStone& b, double minGap) {
    return shapes::PointDistance(a.X, a.Y, b.X, b.Y, false) - a.R - b.R < minGap;
}

}  // namespace

void DisableOverlappingStones(std::vector<OverlapStone>& Stones, double MinGap, bool MoveToMidpoint) {
    const int n = static_cast<int>(Stones.size());
    if (n < 2) return;
    double rmax = 0.0;
    for (const OverlapStone& s : Stones) rmax = std::max(rmax, s.R);
    // Centres closer than this may be too close; a little slack keeps the
    // grid a superset of the exact test.
    const double slack = 1e-9 * (1.0 + std::fabs(MinGap) + rmax);
    const double reachMax = 2.0 * rmax + MinGap + slack;
    if (!(reachMax > 0.0)) return;  // no pair can be too close
    StoneGrid grid(std::max(reachMax, 1e-6));
    for (int i = 0; i < n; ++i) grid.Add(i, Stones[i].X, Stones[i].Y);

    std::vector<int> candidates;
    for (int i = 0; i < n; ++i) {
        if (!Stones[i].Enabled) continue;
        // The later stones in index order; after a hit that moved stone i the
        // rest are looked up again around its new place.
        int after = i;
        for (;;) {
            OverlapStone& current = Stones[i];
            candidates.clear();
            grid.Near(current.X, current.Y, current.R + rmax + MinGap + slack, [&](int j) {
                if (j > after && Stones[j].Enabled) candidates.push_back(j);
            });
            std::sort(candidates.begin(), candidates.end());
            bool moved = false;
            for (int j : candidates) {
                if (!TooClose(current, Stones[j], MinGap)) continue;
                Stones[j].Enabled = false;
                after = j;
                if (MoveToMidpoint) {
                    current.X = (current.X + Stones[j].X) / 2.0;
                    current.Y = (current.Y + Stones[j].Y) / 2.0;
                    moved = true;
                    break;
                }
            }
            if (!moved) break;
        }
    }
}

}  // namespace glimra::editing
