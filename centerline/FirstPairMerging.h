#pragma once
// Merging the first passing pair of a scan over all pairs, again and again,
// without starting the scan over after each merge.
namespace glimra::centerline {

// Merges pairs (j, k), j < k, of live items one at a time, each time the first
// pair in (j, k) order for which passes(j, k) holds, until no pair passes: the
// pairs a scan over every pair that starts again from (0, 1) after each merge
// would merge, in the same order.
//
// passes(j, k) must depend on items j and k alone, and merge(j, k) may change
// only item j and must retire k (alive(k) false from then on). Then every pair
// before a merged one still fails after the merge unless it holds j, so only
// j's pairs before the merged pair are tried again before the scan goes on
// from it: O(n^2 + merges x n) tests in place of O(merges x n^2).
template <typename Alive, typename Passes, typename Merge>
void MergeFirstPassingPairs(int count, Alive&& alive, Passes&& passes, Merge&& merge) {
    // Every live pair before (row, col) fails, except the pairs of moved.
    int row = 0, col = 1, moved = -1;
    auto beforeCursor = [&](int j, int k) { return j < row || (j == row && k < col); };
    for (;;) {
        int j = -1, k = -1;
        if (moved >= 0) {
            // The moved item's pairs before the cursor, in order: the ones
            // where it comes second, then the ones where it comes first.
            for (int x = 0; x < moved && beforeCursor(x, moved) && j < 0; ++x)
                if (alive(x) && passes(x, moved)) j = x, k = moved;
            for (int y = moved + 1; j < 0 && y < count && beforeCursor(moved, y); ++y)
                if (alive(y) && passes(moved, y)) j = moved, k = y;
            if (j < 0) {
                moved = -1;
                continue;
            }
        } else {
            for (; row < count && j < 0; ++row, col = row + 1) {
                if (!alive(row)) continue;
                for (; col < count; ++col)
                    if (alive(col) && passes(row, col)) {
                        j = row, k = col;
                        break;
                    }
                if (j >= 0) break;
            }
            if (j < 0) return;
        }
        merge(j, k);
        moved = j;
    }
}

}  // namespace glimra::centerline
