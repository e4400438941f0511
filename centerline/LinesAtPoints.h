#pragma once
// For every point, the pairs (lines or edges) that end there, in ascending
// order, so that a scan over all pairs for the ones at a point visits the
// same pairs in the same order. Kept up to date as pair ends move.
#include <algorithm>
#include <span>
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
    using List = std::span<const int>;

    LinesAtPoints() = default;
    LinesAtPoints(const std::vector<PointPair>& pairs, size_t points) { Build(pairs, points); }

    void Build(const std::vector<PointPair>& pairs, size_t points) {
        count_.assign(points, 0);
        inline_.assign(points * Inline, 0);
        spilled_.assign(points, {});
        for (int k = 0; k < static_cast<int>(pairs.size()); ++k) Add(k, pairs[k]);
    }
    // The pairs at point, ascending; empty for a point out of range. Valid
    // until the next change.
    List At(int point) const {
        if (point < 0 || point >= static_cast<int>(count_.size())) return {};
        if (count_[point] > Inline) return List(spilled_[point]);
        return List(&inline_[static_cast<size_t>(point) * Inline], static_cast<size_t>(count_[point]));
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
    // One end at a time, for callers that pick the ends themselves.
    void AddAt(int point, int k) { Insert(point, k); }
    void RemoveAt(int point, int k) { Erase(point, k); }

private:
    // Most points end a few pairs: those lists live in one flat array.
    static constexpr int Inline = 6;

    void Insert(int point, int k) {
        if (point < 0) return;
        if (point >= static_cast<int>(count_.size())) {
            const size_t points = static_cast<size_t>(point) + 1;
            count_.resize(points, 0);
            inline_.resize(points * Inline, 0);
            spilled_.resize(points);
        }
        int& n = count_[point];
        if (n < Inline) {
            int* list = &inline_[static_cast<size_t>(point) * Inline];
            int* it = std::lower_bound(list, list + n, k);
            if (it != list + n && *it == k) return;
            std::copy_backward(it, list + n, list + n + 1);
            *it = k;
            ++n;
            return;
        }
        std::vector<int>& list = spilled_[point];
        if (n == Inline) list.assign(&inline_[static_cast<size_t>(point) * Inline], &inline_[static_cast<size_t>(point) * Inline] + Inline);
        auto it = std::lower_bound(list.begin(), list.end(), k);
        if (it != list.end() && *it == k) return;
        list.insert(it, k);
        ++n;
    }
    void Erase(int point, int k) {
        if (point < 0 || point >= static_cast<int>(count_.size())) return;
        int& n = count_[point];
        if (n <= Inline) {
            int* list = &inline_[static_cast<size_t>(point) * Inline];
            int* it = std::lower_bound(list, list + n, k);
            if (it == list + n || *it != k) return;
            std::copy(it + 1, list + n, it);
            --n;
            return;
        }
        std::vector<int>& list = spilled_[point];
        auto it = std::lower_bound(list.begin(), list.end(), k);
        if (it == list.end() || *it != k) return;
        list.erase(it);
        if (--n == Inline) std::copy(list.begin(), list.end(), &inline_[static_cast<size_t>(point) * Inline]);
    }

    std::vector<int> count_;
    std::vector<int> inline_;
    std::vector<std::vector<int>> spilled_;
};

}  // namespace glimra::centerline
