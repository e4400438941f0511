#pragma once
// Pairs (i, j), i < j, of pieces that merge, in (i, j) order, for the scan
// that picks the next merge: the first pair that takes part, then each later
// one smaller than the pick so far in both of its two measures. One short
// sorted row per i; over the rows a tree of the smallest measures, so that
// the scan skips every run of rows where no pair could take over. Changed
// rows bring the tree up to date at the next scan, once each.
#include <algorithm>
#include <cmath>
#include <vector>

namespace glimra::centerline {

template <typename Payload>
class BestPairTable {
public:
    // takesPart false keeps the pair out of the scan. A picked pair is
    // beaten by one whose test measures are both below its pick measures.
    struct Measures {
        bool takesPart = false;
        double testA = 0, testB = 0;
        double pickA = 0, pickB = 0;
    };
    // The payload next to j, and none for an empty one: smaller rows.
    struct Entry {
        int j;
        [[no_unique_address]] Payload payload;
        Measures measures;
    };

    explicit BestPairTable(int pieces) : rows_(static_cast<size_t>(std::max(pieces, 1))) {
        while (leaves_ < static_cast<int>(rows_.size())) leaves_ *= 2;
        tree_.assign(2 * static_cast<size_t>(leaves_), Node{});
        dirty_.assign(rows_.size(), 0);
    }

    const Entry* Find(int i, int j) const {
        const auto& row = rows_[static_cast<size_t>(i)];
        auto it = Seek(row, j);
        return it != row.end() && it->j == j ? &*it : nullptr;
    }
    // The payload may be moved from; the measures stay as they are.
    Entry* Find(int i, int j) {
        auto& row = rows_[static_cast<size_t>(i)];
        auto it = Seek(row, j);
        return it != row.end() && it->j == j ? &*it : nullptr;
    }
    void Erase(int i, int j) {
        auto& row = rows_[static_cast<size_t>(i)];
        auto it = Seek(row, j);
        if (it == row.end() || it->j != j) return;
        row.erase(it);
        MarkChanged(i);
    }
    void Assign(int i, int j, const Measures& measures, Payload payload) {
        auto& row = rows_[static_cast<size_t>(i)];
        auto it = Seek(row, j);
        if (it != row.end() && it->j == j) {
            it->measures = measures;
            it->payload = std::move(payload);
        } else {
            row.insert(it, Entry{j, std::move(payload), measures});
        }
        MarkChanged(i);
    }

    // The pair the scan settles on, or false when none takes part; entry
    // stays valid until the table changes.
    bool FindBest(int& bestI, const Entry*& best) const {
        for (int i : changed_) {
            dirty_[static_cast<size_t>(i)] = 0;
            Refresh(i);
        }
        changed_.clear();
        bestI = -1;
        best = nullptr;
        double limitA = Empty, limitB = Empty;
        for (int i = NextRow(0, limitA, limitB); i >= 0; i = NextRow(i + 1, limitA, limitB)) {
            for (const Entry& e : rows_[static_cast<size_t>(i)]) {
                const Measures& m = e.measures;
                if (!m.takesPart) continue;
                if (bestI == -1 || (m.testA < limitA && m.testB < limitB)) {
                    bestI = i;
                    best = &e;
                    limitA = m.pickA;
                    limitB = m.pickB;
                }
            }
        }
        return bestI != -1;
    }

private:
    static constexpr double Empty = HUGE_VAL;

    static auto Seek(const std::vector<Entry>& row, int j) {
        return std::lower_bound(row.begin(), row.end(), j, [](const Entry& e, int v) { return e.j < v; });
    }
    static auto Seek(std::vector<Entry>& row, int j) {
        return std::lower_bound(row.begin(), row.end(), j, [](const Entry& e, int v) { return e.j < v; });
    }

    void MarkChanged(int i) {
        if (dirty_[static_cast<size_t>(i)]) return;
        dirty_[static_cast<size_t>(i)] = 1;
        changed_.push_back(i);
    }
    void Refresh(int i) const {
        double a = Empty, b = Empty;
        bool any = false;
        for (const Entry& e : rows_[static_cast<size_t>(i)])
            if (e.measures.takesPart) {
                any = true;
                a = std::min(a, e.measures.testA);
                b = std::min(b, e.measures.testB);
            }
        // Up from the leaf while a node changes; above an unchanged one all stay.
        size_t node = static_cast<size_t>(leaves_ + i);
        while (node >= 1) {
            Node& at = tree_[node];
            if (at.any == any && at.minA == a && at.minB == b) break;
            at = Node{a, b, any};
            const size_t left = node & ~size_t{1};
            node /= 2;
            if (node == 0) break;
            const Node& l = tree_[left];
            const Node& r = tree_[left + 1];
            any = l.any || r.any;
            a = std::min(l.minA, r.minA);
            b = std::min(l.minB, r.minB);
        }
    }
    // Whether a subtree may hold a pair below both limits; before the first
    // pick (limits Empty), whether it holds any pair that takes part.
    bool MayImprove(size_t node, double limitA, double limitB) const {
        const Node& at = tree_[node];
        if (!at.any) return false;
        if (limitA == Empty && limitB == Empty) return true;
        return at.minA < limitA && at.minB < limitB;
    }
    // The first row from `from` on that may hold a pair below both limits, or -1.
    int NextRow(int from, double limitA, double limitB) const { return Search(1, 0, leaves_, from, limitA, limitB); }
    int Search(size_t node, int lo, int hi, int from, double limitA, double limitB) const {
        if (hi <= from || !MayImprove(node, limitA, limitB)) return -1;
        if (hi - lo == 1) return lo;
        const int mid = (lo + hi) / 2;
        const int left = Search(2 * node, lo, mid, from, limitA, limitB);
        return left >= 0 ? left : Search(2 * node + 1, mid, hi, from, limitA, limitB);
    }

    std::vector<std::vector<Entry>> rows_;
    int leaves_ = 1;
    // Per subtree the smallest test measures of the pairs that take part;
    // together, so that a visit reads one place.
    struct Node {
        double minA = Empty, minB = Empty;
        bool any = false;
    };
    mutable std::vector<Node> tree_;
    mutable std::vector<char> dirty_;
    mutable std::vector<int> changed_;
};

}  // namespace glimra::centerline
