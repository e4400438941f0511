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
            // Rows hold a few pairs: room for them at once, not in doublings.
            if (row.capacity() == 0) {
                row.reserve(FirstRowCapacity);
                it = row.end();
            }
            row.insert(it, Entry{j, std::move(payload), measures});
        }
        MarkChanged(i);
    }

    // The pair the scan settles on, or false when none takes part; entry
    // stays valid until the table changes. The scan's state after a row
    // depends on the rows up to it only: the picks of the last scan before
    // the first changed row stand, and the scan goes on from there.
    bool FindBest(int& bestI, const Entry*& best) const {
        int firstChanged = static_cast<int>(rows_.size());
        for (int i : changed_) firstChanged = std::min(firstChanged, i);
        if (changed_.size() * RebuildShare >= rows_.size())
            Rebuild();
        else
            for (int i : changed_) Refresh(i);
        for (int i : changed_) dirty_[static_cast<size_t>(i)] = 0;
        changed_.clear();
        while (!picks_.empty() && picks_.back().row >= firstChanged) picks_.pop_back();
        bestI = -1;
        best = nullptr;
        double limitA = Empty, limitB = Empty;
        if (!picks_.empty()) {
            const Pick& last = picks_.back();
            bestI = last.row;
            best = &rows_[static_cast<size_t>(last.row)][static_cast<size_t>(last.index)];
            limitA = best->measures.pickA;
            limitB = best->measures.pickB;
        }
        for (int i = NextRow(firstChanged, limitA, limitB); i >= 0; i = NextRow(i + 1, limitA, limitB)) {
            const auto& row = rows_[static_cast<size_t>(i)];
            for (size_t k = 0; k < row.size(); ++k) {
                const Measures& m = row[k].measures;
                if (!m.takesPart) continue;
                if (bestI == -1 || (m.testA < limitA && m.testB < limitB)) {
                    bestI = i;
                    best = &row[k];
                    limitA = m.pickA;
                    limitB = m.pickB;
                    picks_.push_back({i, static_cast<int>(k)});
                }
            }
        }
        return bestI != -1;
    }

private:
    static constexpr double Empty = HUGE_VAL;
    static constexpr size_t FirstRowCapacity = 4;
    // At least one row in this many changed: the whole tree is rebuilt.
    static constexpr size_t RebuildShare = 4;
    // Per subtree the smallest test measures of the pairs that take part;
    // together, so that a visit reads one place.
    struct Node {
        double minA = Empty, minB = Empty;
        bool any = false;
    };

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
    Node RowNode(int i) const {
        Node row;
        for (const Entry& e : rows_[static_cast<size_t>(i)])
            if (e.measures.takesPart) {
                row.any = true;
                row.minA = std::min(row.minA, e.measures.testA);
                row.minB = std::min(row.minB, e.measures.testB);
            }
        return row;
    }
    static Node Joined(const Node& l, const Node& r) {
        return Node{std::min(l.minA, r.minA), std::min(l.minB, r.minB), l.any || r.any};
    }
    // When most rows changed, as after the first filling: every node once,
    // bottom up, in place of a climb per row. The nodes come out the same.
    void Rebuild() const {
        const size_t leaves = static_cast<size_t>(leaves_);
        for (size_t i = 0; i < rows_.size(); ++i) tree_[leaves + i] = RowNode(static_cast<int>(i));
        for (size_t node = leaves - 1; node >= 1; --node) tree_[node] = Joined(tree_[2 * node], tree_[2 * node + 1]);
    }
    void Refresh(int i) const {
        Node value = RowNode(i);
        // Up from the leaf while a node changes; above an unchanged one all stay.
        size_t node = static_cast<size_t>(leaves_ + i);
        while (node >= 1) {
            Node& at = tree_[node];
            if (at.any == value.any && at.minA == value.minA && at.minB == value.minB) break;
            at = value;
            const size_t left = node & ~size_t{1};
            node /= 2;
            if (node == 0) break;
            value = Joined(tree_[left], tree_[left + 1]);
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
    mutable std::vector<Node> tree_;
    mutable std::vector<char> dirty_;
    mutable std::vector<int> changed_;
    // Every pick of the scans in scan order, by row and place in the row.
    struct Pick {
        int row, index;
    };
    mutable std::vector<Pick> picks_;
};

}  // namespace glimra::centerline
