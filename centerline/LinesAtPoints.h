#pragma once
// For every point, the pairs (lines or edges) that end there, in ascending
// order, so that a scan over all pairs for the ones at a point visits the
// same pairs in the same order. Kept up to date as pair ends move.
#include <algorithm>
#include <vector>

#include "centerline/CenterLineTracer.h"

namespace glimra::centerline {

// The one or two distinct ends of a pair that lie in [0, points), to iterate.
struct DistinctEnds {
    int count = 0;
    int at[2] = {0, 0};
    DistinctEnds(int first, int last, size_t points) {
        const int n = static_cast<int>(points);
        if (first >= 0 && first < n) at[count++] = first;
        if (last != first && last >= 0 && last < n) at[count++] = last;
    }
    const int* begin() const { return at; }
    const int* end() const { return at + count; }
};

class LinesAtPoints {
public:
    LinesAtPoints() = default;
    LinesAtPoints(const std::vector<PointPair>& pairs, size_t points) { Build(pairs, points); }

    void Build(const std::vector<PointPair>& pairs, size_t points) {
        at_.assign(points, {});
        for (int k = 0; k < static_cast<int>(pairs.size()); ++k) Add(k, pairs[k]);
    }
    // The pairs at point, ascending; empty for a point out of range.
    const std::vector<int>& At(int point) const {
        static const std::vector<int> none;
        return point >= 0 && point < static_cast<int>(at_.size()) ? at_[point] : none;
    }
    // Registers pair k with ends p; k may be new.
    void Add(int k, const PointPair& p) {
        Insert(p.first, k);
        if (p.last != p.first) Insert(p.last, k);
    }
    void Remove(int k, const PointPair& p) {
        Erase(p.first, k);
        if (p.last != p.first) Erase(p.last, k);
    }
    void Moved(int k, const PointPair& before, const PointPair& after) {
        Remove(k, before);
        Add(k, after);
    }

private:
    void Insert(int point, int k) {
        if (point < 0) return;
        if (point >= static_cast<int>(at_.size())) at_.resize(static_cast<size_t>(point) + 1);
        auto& list = at_[point];
        auto it = std::lower_bound(list.begin(), list.end(), k);
        if (it == list.end() || *it != k) list.insert(it, k);
    }
    void Erase(int point, int k) {
        if (point < 0 || point >= static_cast<int>(at_.size())) return;
        auto& list = at_[point];
        auto it = std::lower_bound(list.begin(), list.end(), k);
        if (it != list.end() && *it == k) list.erase(it);
    }

    std::vector<std::vector<int>> at_;
};

}  // namespace glimra::centerline
