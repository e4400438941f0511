// Laying the chosen stones along a path and re-spacing stones on it.
#include <algorithm>
#include <cmath>
#include <vector>

#include "catalog/GlimraLib.h"
#include "shapes/OnePath.h"
#include "shapes/SharedRandom.h"
#include "shapes/StoneFilter.h"

namespace glimra::shapes {

namespace {

// A junction is sharp below this angle, in degrees.
constexpr double SharpAngleLimit = 135.0;
// The smallest step between stone centres beyond the radii.
constexpr double MinimumStep = 0.1;
// Placing may run this far past the end of a range.
constexpr double EndTolerance = 0.005;

// The catalog diameter of a stone; a stone the catalog no longer has keeps
// its own size. Zero when neither is known.
double StoneDiameter(int ID, double OwnSize) {
    if (catalog::GlimraLib != nullptr && ID >= 0 && catalog::GlimraLib->IsStoneExistsByStoneID(ID))
        return catalog::GlimraLib->GetSizeByStoneID(ID).D;
    // Zero, negative and NaN sizes all fail this comparison and become 0, so callers can halve and
    // add the result without checking it.
    return OwnSize > 0.0 ? OwnSize : 0.0;
}

double StoneDiameter(const TOneStone& Stone) { return StoneDiameter(Stone.ID, Stone.Size); }

// One chosen stone as placement sees it.
struct PlacedKind {
    int ID;
    double R;          // the filter's radius, for planning and stepping
    double D;          // the catalog diameter, for spacing checks
    double OwnSize;    // written into Size when the catalog does not know the stone
};

// The filter's stones that can be placed: known to the catalog, or with a
// diameter of their own.
std::vector<PlacedKind> UsableStones(const TFilterStones& Filter) {
    // The filter's order is kept, because OrderWalker and BuildSequence both refer to a kind by
    // its index in this list.
    std::vector<PlacedKind> kinds;
    // Count and the length of the Stone vector are separate values, so the smaller one bounds the
    // loop and keeps the index inside the vector.
    const int count = std::min<int>(Filter.Count, static_cast<int>(Filter.Stone.size()));
    for (int i = 0; i < count; ++i) {
        const TFilterOneStone& stone = Filter.Stone[static_cast<std::size_t>(i)];
        const bool known = catalog::GlimraLib != nullptr && catalog::GlimraLib->IsStoneExistsByStoneID(stone.ID);
        if (known) {
            // A known stone gets an own size of 0, so its diameter continues to come from the
            // catalog. An unknown one carries its D in both fields.
            kinds.push_back({stone.ID, stone.R, catalog::GlimraLib->GetSizeByStoneID(stone.ID).D, 0.0});
        } else if (stone.D > 0.0) {
            kinds.push_back({stone.ID, stone.R, stone.D, stone.D});
        }
    }
    return kinds;
}

// Deals out kind indices one at a time while PlaceStonesOnPath counts how many stones fit. It only
// decides how many stones of each kind there are; BuildSequence decides where they go. Count must
// be at least 1, since the last index is Count - 1.
class OrderWalker {
public:
    OrderWalker(std::uint8_t Order, int Count) : order_(Order), last_(Count - 1) {
        // Orders 0 and 2 start at the first kind and the others at the last. Order 4 therefore
        // moves upwards like order 0 but begins elsewhere: with three kinds it gives 2, 0, 1, 2.
        index_ = (Order == 0 || Order == 2) ? 0 : last_;
    }
    int Index() const { return index_; }

    // Steps to the next kind and wraps at the ends, so it can be called without limit. With a
    // single kind the index stays 0 in every order.
    void Move() {
        switch (order_) {
            case 1:
                index_ = index_ == 0 ? last_ : index_ - 1;
                break;
            case 2:
                // The toggle makes a kind come up twice before the index rises, except the last
                // kind, which comes up once. Three kinds give 0, 0, 1, 1, 2 and then the same
                // again, because the wrap restores the starting state.
                toggle_ = !toggle_;
                if (toggle_) {
                    index_ = index_ == last_ ? 0 : index_ + 1;
                } else if (index_ == last_) {
                    index_ = 0;
                    toggle_ = true;
                }
                break;
            case 3:
                // The mirror of order 2: the index falls, and kind 0 is the one that comes up
                // once. Three kinds give 2, 2, 1, 1, 0 and repeat.
                toggle_ = !toggle_;
                if (toggle_) {
                    index_ = index_ == 0 ? last_ : index_ - 1;
                } else if (index_ == 0) {
                    index_ = last_;
                    toggle_ = true;
                }
                break;
            default:  // 0 and 4
                index_ = index_ == last_ ? 0 : index_ + 1;
                break;
        }
    }

private:
    std::uint8_t order_;
    int last_;
    int index_ = 0;
    bool toggle_ = true;
};

// Turns the planned counts into the order in which stones are laid, grouped by kind. The result
// has exactly as many entries as the counts add up to, so placing can index it with its running
// number. Orders 0 and 4 give the same grouping.
std::vector<int> BuildSequence(std::uint8_t Order, const std::vector<int>& Counts) {
    std::vector<int> sequence;
    const int kinds = static_cast<int>(Counts.size());
    auto repeat = [&](int kind, int times) { sequence.insert(sequence.end(), static_cast<std::size_t>(times), kind); };
    switch (Order) {
        case 1:
            for (int k = kinds - 1; k >= 0; --k) repeat(k, Counts[static_cast<std::size_t>(k)]);
            break;
        case 2:
            // Half of each kind goes on the way up and the rest on the way down, so an odd count
            // puts its extra stone in the second half. Counts 3 and 2 give 0, 1, 1, 0, 0.
            for (int k = 0; k < kinds; ++k) repeat(k, Counts[static_cast<std::size_t>(k)] / 2);
            for (int k = kinds - 1; k >= 0; --k)
                repeat(k, Counts[static_cast<std::size_t>(k)] - Counts[static_cast<std::size_t>(k)] / 2);
            break;
        case 3:
            // The same split, going down first: counts 3 and 2 give 1, 0, 0, 0, 1.
            for (int k = kinds - 1; k >= 0; --k) repeat(k, Counts[static_cast<std::size_t>(k)] / 2);
            for (int k = 0; k < kinds; ++k)
                repeat(k, Counts[static_cast<std::size_t>(k)] - Counts[static_cast<std::size_t>(k)] / 2);
            break;
        default:
            for (int k = 0; k < kinds; ++k) repeat(k, Counts[static_cast<std::size_t>(k)]);
            break;
    }
    return sequence;
}

// The point opposite C that gives the direction of a node's handle side:
// the handle, or when it is retracted onto the node the other handle, then
// the far node.
TNodeSimple HandleSide(const TNodeSimple& C, const TNodeSimple& Handle, const TNodeSimple& OtherHandle,
                       const TNodeSimple& FarNode) {
    if (!(Handle == C)) return Handle;
    if (!(OtherHandle == C)) return OtherHandle;
    return FarNode;
}

}  // namespace

// Cuts the segments into consecutive ranges that end at sharp joints, so that each range can be
// filled from its own start. Segment numbers count from 1, so segment k is FSegment[k - 1]. The
// ranges cover FirstSegment to LastSegment without gaps, and there is at least one.
TSegmentsOrder TOnePathNew::SplitAtSharpNodes(double DX, int FirstSegment, int LastSegment) const {
    TSegmentsOrder ranges;
    TSegmentsOrderOne current{FirstSegment, LastSegment};
    if (StoneFilter.DetectSharpNodes) {
        double sum = 0.0;  // from the range start, never reset
        for (int k = FirstSegment; k < LastSegment; ++k) {
            const TOneSegmentNew& here = FSegment[static_cast<std::size_t>(k - 1)];
            const TOneSegmentNew& next = FSegment[static_cast<std::size_t>(k)];
            sum += here.ApproxLength();
            // A joint too close to the start makes no cut. With DX 10, a joint 8 along the path is
            // passed over and one at 9 or beyond is tested.
            if (sum < 0.9 * DX) continue;
            const TNodeSimple c = here.EndNode();
            const TNodeSimple a = here.Type_() == 0
                                      ? here.StartNode()
                                      : HandleSide(c, here.EndControlNode(), here.StartControlNode(), here.StartNode());
            const TNodeSimple b = next.Type_() == 0
                                      ? next.EndNode()
                                      : HandleSide(c, next.StartControlNode(), next.EndControlNode(), next.EndNode());
            const double angle = AngleBetweenVectors(a.X, a.Y, c.X, c.Y, b.X, b.Y) * 180.0 / Pi;
            if (std::fabs(angle) < SharpAngleLimit) {
                // The sharp node ends this range and starts the next. As k stays below
                // LastSegment, the range left open holds at least one segment when it is pushed
                // after the loop.
                current.EndSegment = k;
                ranges.Item.push_back(current);
                current.StartSegment = k + 1;
                current.EndSegment = LastSegment;
            }
        }
    }
    ranges.Item.push_back(current);
    ranges.Count = static_cast<int>(ranges.Item.size());
    return ranges;
}

// Appends stones to FStone range by range: it counts what fits, lays the stones in sequence, then
// spreads the leftover length and sets the final points and angles. Stones already on the path are
// kept. A segment number below 1 means the path's own first or last segment.
void TOnePathNew::PlaceStonesOnPath(double DX, int StartSegment, int EndSegment) {
    EnsureApproximated();
    const int segmentCount = SegmentCount();
    // The clamps below need an upper bound of at least 1; std::clamp is undefined when its bounds
    // are reversed.
    if (segmentCount == 0) return;
    const int first = std::clamp(StartSegment < 1 ? 1 : StartSegment, 1, segmentCount);
    // An EndSegment before the first one is raised to it, so at least one segment is filled.
    const int last = std::clamp(EndSegment < 1 ? segmentCount : EndSegment, first, segmentCount);

    const std::vector<PlacedKind> kinds = UsableStones(StoneFilter);
    if (kinds.empty()) return;
    const int kindCount = static_cast<int>(kinds.size());

    const TSegmentsOrder ranges = SplitAtSharpNodes(DX, first, last);
    const bool wholePath = first == 1 && last == segmentCount;
    // Running sums: entry k is where segment k ends and segment k + 1 starts. Lengths 4 and 6 give
    // 0, 4, 10.
    std::vector<double> segmentStart(static_cast<std::size_t>(segmentCount) + 1, 0.0);
    for (int k = 1; k <= segmentCount; ++k)
        segmentStart[static_cast<std::size_t>(k)] =
            segmentStart[static_cast<std::size_t>(k - 1)] + FSegment[static_cast<std::size_t>(k - 1)].ApproxLength();

    for (int r = 0; r < ranges.Count; ++r) {
        const TSegmentsOrderOne& range = ranges.Item[static_cast<std::size_t>(r)];
        const double rangeStart = segmentStart[static_cast<std::size_t>(range.StartSegment - 1)];
        double rangeLength = 0.0;
        for (int k = range.StartSegment; k <= range.EndSegment; ++k)
            rangeLength += FSegment[static_cast<std::size_t>(k - 1)].ApproxLength();
        const double rangeEnd = rangeStart + rangeLength;

        // Planning: how many of each stone fit.
        std::vector<int> counts(static_cast<std::size_t>(kindCount), 0);
        int planned = 0;
        {
            OrderWalker walker(StoneFilter.Order, kindCount);
            // Measured from the start of the range, while the placing loop below uses offsets
            // along the whole path.
            double position = 0.0;
            bool firstStone = true;
            while (position <= rangeLength) {
                const double before = position;
                if (!firstStone) {
                    // The first stone is centred on the range start and needs no room before it.
                    // Each later one advances by DX plus twice its own R. With R 2, DX 1 and
                    // length 10, centres fall at 0, 5 and 10, so three stones are planned.
                    position += kinds[static_cast<std::size_t>(walker.Index())].R;
                    if (position > rangeLength) break;
                }
                firstStone = false;
                ++counts[static_cast<std::size_t>(walker.Index())];
                ++planned;
                walker.Move();
                position += DX + kinds[static_cast<std::size_t>(walker.Index())].R;
                // Stones of no size at no spacing: step as placing does.
                if (!(position > before)) position = before + MinimumStep;
            }
        }
        const std::vector<int> sequence = BuildSequence(StoneFilter.Order, counts);

        // Placing, one stone after another.
        const int firstInRange = StoneCount();
        int placed = 0;
        double slack = 0.0;
        double position = rangeStart;
        // The tolerance keeps a last stone that rounding has pushed just past the end. Fewer
        // stones than planned may be laid, as steps here can be longer than in the plan.
        while (position <= rangeEnd + EndTolerance && placed < planned) {
            double x = 0.0, y = 0.0;
            GetPointPositionAt_New(x, y, position);
            const PlacedKind& candidate = kinds[static_cast<std::size_t>(sequence[static_cast<std::size_t>(placed)])];
            // On a curve the straight distance between centres is shorter than the path between
            // them, so stones can touch although their offsets are far enough apart. The second
            // stone of a range is not tested.
            if (StoneFilter.FixIntersections && placed >= 2) {
                const TOneStone& previous = FStone.back();
                const double needed = DX + StoneDiameter(previous) / 2 + candidate.D / 2;
                const double distance = PointDistance(previous.X, previous.Y, x, y);
                if (distance < 0.99 * needed) {
                    // Moves on by the shortfall and tests the same stone again. If 5 is needed and
                    // the distance is 4.5, the position advances 0.5. Each retry moves forward, so
                    // the loop ends.
                    position += needed - distance;
                    continue;
                }
            }
            AddStoneByParameters(candidate.ID, x, y, position, 0.0, 0, candidate.OwnSize);
            ++placed;
            // Overwritten after each stone, so it ends as the length between the last stone's
            // centre and the range end.
            slack = rangeEnd - position;
            const double nextR =
                placed < planned ? kinds[static_cast<std::size_t>(sequence[static_cast<std::size_t>(placed)])].R : 0.0;
            // A zero or negative DX still advances by MinimumStep, which keeps the loop moving
            // even for stones without a radius.
            position += std::max(DX, MinimumStep) + candidate.R + nextR;
        }

        // Slack: share the length left over.
        auto inRange = [&] { return StoneCount() - firstInRange; };
        // Drops the last stone where another one will sit on the end node, and corrects the slack
        // by half the difference between the dropped diameter and that of the path's first stone.
        auto remove = [&] {
            if (inRange() < 1) return;
            const double dropped = StoneDiameter(FStone.back());
            FStone.pop_back();
            const double firstD = FStone.empty() ? dropped : StoneDiameter(FStone.front());
            slack += dropped / 2 - firstD / 2;
        };
        auto check = [&] {
            if (planned > 2 && inRange() >= 1 && slack / std::max(1, inRange()) + DX < 0) {
                const double dropped = StoneDiameter(FStone.back());
                FStone.pop_back();
                slack += DX + dropped;
            }
        };
        const bool onlyRange = ranges.Count == 1;
        const bool firstRange = r == 0;
        const bool lastRange = r == ranges.Count - 1;
        if (onlyRange) {
            if (FClosed_ && wholePath) {
                remove();
                check();
            }
            // The first stone stays and the others share the slack, so the last one reaches the
            // end. On an open path of length 12 with stones at 0, 5 and 10, the slack 2 becomes 1
            // per stone and they move to 0, 6 and 12.
            slack /= std::max(1, inRange() - 1);
        } else if (firstRange || !lastRange) {
            // The next range starts with a stone on the shared node, so this range gives up its
            // last one. The gap up to that node also takes a share, hence the division by the full
            // stone count.
            if (planned > 1) {
                remove();
                check();
            }
            slack /= std::max(1, inRange());
        } else {
            // On a closed path the last range ends on the node where the first began, which
            // already carries a stone.
            if (FClosed_ && wholePath && planned > 1) {
                remove();
                check();
            }
            slack /= std::max(1, inRange());
        }

        // Final positions and rotation.
        for (int j = 0; j < inRange(); ++j) {
            TOneStone& stone = FStone[static_cast<std::size_t>(firstInRange + j)];
            // The shift grows with the index, so every gap widens by the same amount.
            stone.Offset += j * slack;
            // Only the lookup is clamped to the path; the stored Offset keeps its unclamped value.
            const double at = std::clamp(stone.Offset, 0.0, FLength);
            GetPointPositionAt_New(stone.X, stone.Y, at);
            switch (StoneFilter.Rotate) {
                case 0:
                    stone.Angle = GetTangentAt_New(at);
                    break;
                case 1:
                    stone.Angle = GetTangentAt_New(at) + 90.0;
                    break;
                case 3:
                    stone.Angle = SharedRandomBelow(3600) / 10.0;
                    break;
                default:
                    stone.Angle = 0.0;
                    break;
            }
        }
    }
}

// Spreads existing stones so that the gaps between their edges are equal, keeping their order
// along the path. Only stones inside the given segments move, or all on the path when neither
// number is positive. Angles are left as they are.
void TOnePathNew::DistributeStonesAlongPath(int StartSegment, int EndSegment) {
    if (FStone.empty()) return;
    // The loops below take neighbours in FStone as neighbours on the path. A stable sort keeps
    // stones with equal offsets in their present order.
    std::stable_sort(FStone.begin(), FStone.end(),
                     [](const TOneStone& a, const TOneStone& b) { return a.Offset < b.Offset; });
    EnsureApproximated();
    const int segmentCount = SegmentCount();

    double from = 0.0;
    double to = FLength;
    if (StartSegment > 0 || EndSegment > 0) {
        // The range runs from the start of StartSegment to the end of
        // EndSegment (its own segments only).
        const int first = std::max(1, StartSegment);
        const int last = EndSegment < 1 ? segmentCount : std::min(EndSegment, segmentCount);
        from = SegmentStartOffset(first);
        to = from;
        for (int k = first; k <= last; ++k) to += FSegment[static_cast<std::size_t>(k - 1)].ApproxLength();
    }
    auto selected = [&](const TOneStone& s) { return from <= s.Offset && s.Offset <= to; };
    // Each diameter is a catalog lookup; the loops below need them several times.
    std::vector<double> diameters(FStone.size());
    for (std::size_t i = 0; i < FStone.size(); ++i) diameters[i] = StoneDiameter(FStone[i]);

    int n = 0;
    double total = 0.0;
    double firstD = 0.0, lastD = 0.0;
    for (std::size_t i = 0; i < FStone.size(); ++i) {
        if (!selected(FStone[i])) continue;
        const double d = diameters[i];
        if (n == 0) firstD = d;
        lastD = d;
        total += d;
        ++n;
    }
    if (n == 0) return;

    const bool wholePath = from == 0.0 && to == FLength;
    // Negative when the stones are too large for the length; they then overlap evenly. A single
    // stone needs no gap and moves to the start of the range.
    double gap = 0.0;
    if (n >= 2) {
        if (!wholePath) gap = (to - from - total + firstD / 2 + lastD / 2) / (n - 1);
        else if (Closed()) gap = (to - total) / n;
        else gap = (to - total + firstD / 2 + lastD / 2) / (n - 1);
    }

    double cursor = from;
    for (std::size_t i = 0; i < FStone.size(); ++i) {
        TOneStone& stone = FStone[i];
        // Tested before this stone's Offset is overwritten, so the same stones are picked as in
        // the counting loop.
        if (!selected(stone)) continue;
        stone.Offset = cursor;
        GetPointPositionAt_New(stone.X, stone.Y, cursor);
        cursor += diameters[i] / 2 + gap;
        // Selected stones are contiguous after the sort, so the next entry is the next one to
        // place. Past the last selected stone the cursor is no longer used.
        if (i + 1 < FStone.size()) cursor += diameters[i + 1] / 2;
    }
}

}  // namespace glimra::shapes
