#include "shapes/OnePath.h"

#include <algorithm>
#include <cmath>

#include "hostapi/IVGSegments.h"
#include "hostapi/IVGShape.h"
#include "hostapi/IVGSubPath.h"

namespace glimra::shapes {

// The pieces of the approximation with their running offsets, and a band
// index over Y for the inside test. Built once per approximation; every
// query gives what the walk over all pieces gives.
struct TOnePathNew::PieceIndex {
    struct Piece {
        TNodeSimple A;
        TNodeSimple B;
        double StartOffset;
        double Length;
    };
    std::vector<Piece> Pieces;
    std::vector<double> EndOffsets;  // ascending, for the binary search
    TNodeSimple PathEnd;             // last node of the last segment

    // First piece whose offset range holds Offset; -1 when none.
    int PieceAt(double Offset) const {
        const auto it = std::lower_bound(EndOffsets.begin(), EndOffsets.end(), Offset);
        if (it == EndOffsets.end()) return -1;
        const int k = static_cast<int>(it - EndOffsets.begin());
        return Pieces[static_cast<std::size_t>(k)].StartOffset <= Offset ? k : -1;
    }
};

// A band index over Y for the inside test.
struct TOnePathNew::BandIndex {

    // Pieces by band of Y (compressed rows): band k holds every piece whose
    // Y range, raised as the inside test may raise it, touches the band.
    double BandOrigin = 0.0;
    double BandHeight = 1.0;
    int BandCount = 0;
    // Within a band, first the pieces that end inside it, then the ones
    // that cross it wholly (any point level with the band lies strictly
    // between their ends), sorted by their larger X.
    std::vector<int> BandStart;
    std::vector<int> BandCrossingStart;
    std::vector<int> BandPieces;
    std::vector<double> BandMaxX;       // per crossing entry: beyond this X the piece counts
    std::vector<double> BandMaxWidth;   // per band: widest X range of a crossing piece in it

    int BandOf(double Y) const {
        const double f = std::floor((Y - BandOrigin) / BandHeight);
        if (!(f >= 0.0)) return 0;
        if (f >= BandCount - 1) return BandCount - 1;
        return static_cast<int>(f);
    }
};

namespace {

// The inside test raises a piece end by this much when the point is level with it.
constexpr double LevelRaise = 0.0001;

std::shared_ptr<const TOnePathNew::PieceIndex> BuildIndex(const std::vector<TOneSegmentNew>& Segments);
std::shared_ptr<const TOnePathNew::BandIndex> BuildBands(const TOnePathNew::PieceIndex& Pieces, const TRectDbl& Box);

}  // namespace

TOnePathNew::TOnePathNew(const TOnePathNew& Other) = default;
TOnePathNew& TOnePathNew::operator=(const TOnePathNew& Other) = default;

void TOnePathNew::CreatePathFromSbp(hostapi::IVGSubPath& Sbp) {
    ClearSegments();
    FLength = 0.0;
    FClosed_ = hostapi::FromHostBool(Sbp.IsClosedGet());
    FLength = Sbp.LengthGet();
    FType_ = 0;
    const hostapi::IVGSegmentsPtr list = Sbp.SegmentListGet();
    const int count = list->CountGet();
    FSegment.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 1; i <= count; ++i) {
        TOneSegmentNew segment;
        segment.LoadFromHostSegment(*list->ItemAt(i));
        FSegment.push_back(std::move(segment));
    }
}

void TOnePathNew::CreateDummyPath(hostapi::IVGShape& Shape) {
    TRectDbl box;
    box.Left = Shape.BoundsLeftGet();
    box.Top = Shape.BoundsTopGet();
    box.Right = Shape.BoundsRightGet();
    box.Bottom = Shape.BoundsBottomGet();
    CreateDummyPathFromBox(box);
}

void TOnePathNew::CreateDummyPathFromBox(const TRectDbl& Box) {
    ClearSegments();
    const TNodeSimple corners[5] = {
        {Box.Left, Box.Bottom}, {Box.Left, Box.Top}, {Box.Right, Box.Top}, {Box.Right, Box.Bottom},
        {Box.Left, Box.Bottom}};
    for (int i = 0; i < 4; ++i) {
        TOneSegmentNew line;
        line.SetAsLine(corners[i].X, corners[i].Y, corners[i + 1].X, corners[i + 1].Y);
        FSegment.push_back(line);
    }
    FClosed_ = true;
    FType_ = 0;
    FLength = 2.0 * ((Box.Right - Box.Left) + (Box.Top - Box.Bottom));
}

TOneSegmentNew& TOnePathNew::GetSegment(int Item) {
    InvalidateIndex();
    return FSegment.at(static_cast<std::size_t>(Item));
}

const TOneSegmentNew& TOnePathNew::GetSegment(int Item) const { return FSegment.at(static_cast<std::size_t>(Item)); }

void TOnePathNew::SetSegment(int Item, const TOneSegmentNew& Segment) {
    FSegment.at(static_cast<std::size_t>(Item)) = Segment;
    FApproximatedWasMade = false;
    InvalidateIndex();
}

void TOnePathNew::AddSegment(const TOneSegmentNew& Segment) {
    FSegment.push_back(Segment);
    FApproximatedWasMade = false;
    InvalidateIndex();
}

void TOnePathNew::ClearSegments() {
    FSegment.clear();
    FApproximatedWasMade = false;
    InvalidateIndex();
}

void TOnePathNew::SetStoneCount(int Count) { FStone.resize(static_cast<std::size_t>(std::max(Count, 0))); }

TOneStone TOnePathNew::GetStone(int Item) const {
    if (Item < 0 || Item >= StoneCount()) return {};
    return FStone[static_cast<std::size_t>(Item)];
}

void TOnePathNew::SetStone(int Item, const TOneStone& Stone) {
    if (Item < 0 || Item >= StoneCount()) return;
    FStone[static_cast<std::size_t>(Item)] = Stone;
}

void TOnePathNew::AddStoneByParameters(int ID, double X, double Y, double Offset, double Angle, int Color,
                                       double Size) {
    FStone.push_back({ID, X, Y, Offset, Angle, Color, Size, false});
}

void TOnePathNew::RemoveStone(int StoneIndex) {
    if (StoneIndex < 0 || StoneIndex >= StoneCount()) return;
    FStone.erase(FStone.begin() + StoneIndex);
}

bool TOnePathNew::GetClosed() const {
    if (FSegment.empty()) return false;
    return FSegment.front().StartNode() == FSegment.back().EndNode();
}

double TOnePathNew::Length() {
    EnsureApproximated();
    return FLength;
}

void TOnePathNew::EnsureApproximated() {
    if (!FApproximatedWasMade) ApproximatePath();
}

const TOnePathNew::PieceIndex& TOnePathNew::Index() {
    EnsureApproximated();
    if (!FIndex) FIndex = BuildIndex(FSegment);
    return *FIndex;
}

const TOnePathNew::BandIndex& TOnePathNew::Bands() {
    const PieceIndex& pieces = Index();
    if (!FBands) FBands = BuildBands(pieces, FBoundBox);
    return *FBands;
}

void TOnePathNew::ApproximatePath() {
    FApproximatedWasMade = true;
    for (TOneSegmentNew& segment : FSegment) segment.ApproximateSegment();
    RecalculateFromApproximation();
}

void TOnePathNew::RecalculateFromApproximation() {
    FLength = 0.0;
    FBoundBox = EmptyRectDbl;
    for (const TOneSegmentNew& segment : FSegment) {
        FLength += segment.ApproxLength();
        for (const TNodeSimple& node : segment.ApproxNodes()) IncludePointInRect(FBoundBox, node.X, node.Y);
    }
    InvalidateIndex();
}

double TOnePathNew::SegmentStartOffset(int Item) {
    EnsureApproximated();
    double offset = 0.0;
    for (int i = 1; i < Item && i <= SegmentCount(); ++i) offset += FSegment[static_cast<std::size_t>(i - 1)].ApproxLength();
    return offset;
}

TNodeSimple TOnePathNew::GetPointPositionAt_New(double& X, double& Y, double Offset) {
    if (FSegment.empty()) return {X, Y};
    const PieceIndex& index = Index();
    const int k = index.PieceAt(Offset);
    if (k < 0) {
        X = index.PathEnd.X;
        Y = index.PathEnd.Y;
        return index.PathEnd;
    }
    const PieceIndex::Piece& piece = index.Pieces[static_cast<std::size_t>(k)];
    const double length = piece.Length;
    // A piece of zero length gives its node.
    const double t = length > 0.0 ? (Offset - piece.StartOffset) / length : 0.0;
    X = piece.A.X + t * (piece.B.X - piece.A.X);
    Y = piece.A.Y + t * (piece.B.Y - piece.A.Y);
    return {X, Y};
}

double TOnePathNew::GetTangentAt_New(double Offset) {
    if (FSegment.empty()) return 0.0;
    const PieceIndex& index = Index();
    int k = index.PieceAt(Offset);
    if (k < 0) return 0.0;
    // A piece of zero length (a repeated node) has no direction of its own:
    // the next piece holding the same offset gives it.
    const int count = static_cast<int>(index.Pieces.size());
    for (int next = k; next < count && index.Pieces[static_cast<std::size_t>(next)].StartOffset <= Offset; ++next) {
        if (index.Pieces[static_cast<std::size_t>(next)].Length > 0.0) {
            k = next;
            break;
        }
    }
    const PieceIndex::Piece& piece = index.Pieces[static_cast<std::size_t>(k)];
    return VectorAngle(piece.A.X, piece.A.Y, piece.B.X, piece.B.Y) * 180.0 / Pi;
}

std::unique_ptr<TOnePathNew> TOnePathNew::GetParallelPath(double Offset, bool RightDirection) {
    EnsureApproximated();
    auto result = GetCopy();

    std::vector<TNodeSimple> points;
    const TNodeSimple* lastNode = nullptr;
    for (const TOneSegmentNew& segment : FSegment) {
        const auto& nodes = segment.ApproxNodes();
        if (nodes.empty()) continue;  // a segment emptied by a caller holds no piece
        points.insert(points.end(), nodes.begin(), nodes.end() - 1);
        lastNode = &nodes.back();
    }
    if (lastNode != nullptr) points.push_back(*lastNode);
    const int n = static_cast<int>(points.size());
    if (n == 0) return result;

    const bool closed = n > 1 && points.front() == points.back();
    // On a closed polyline the last point repeats the first: the ring is 0 .. n - 2.
    const int ring = closed ? n - 1 : n;
    const double normalTurn = RightDirection ? Pi / 2 : -Pi / 2;
    const double maxShift = 4.0 * std::fabs(Offset);

    // Nearest neighbour distinct from P, so that repeated nodes do not give
    // a piece of no direction. False when there is none on that side.
    auto distinctNeighbour = [&](int i, int step, TNodeSimple& found) {
        const TNodeSimple& p = points[static_cast<std::size_t>(i)];
        for (int k = 1; k < ring; ++k) {
            int j = i + step * k;
            if (closed) j = ((j % ring) + ring) % ring;
            else if (j < 0 || j >= n) return false;
            if (!(points[static_cast<std::size_t>(j)] == p)) {
                found = points[static_cast<std::size_t>(j)];
                return true;
            }
        }
        return false;
    };

    std::vector<TNodeSimple> moved(points);
    for (int i = 0; i < ring; ++i) {
        const TNodeSimple p = points[static_cast<std::size_t>(i)];
        TNodeSimple prev, next;
        bool hasPrev = distinctNeighbour(i, -1, prev);
        bool hasNext = distinctNeighbour(i, +1, next);
        if (!hasPrev && !hasNext) continue;  // all points equal: no direction to move along
        if (!hasPrev) prev = {p.X - (next.X - p.X), p.Y - (next.Y - p.Y)};
        if (!hasNext) next = {p.X - (prev.X - p.X), p.Y - (prev.Y - p.Y)};

        const double a1 = VectorAngle(prev.X, prev.Y, p.X, p.Y) + normalTurn;
        const double a2 = VectorAngle(next.X, next.Y, p.X, p.Y) - normalTurn;
        const TNodeSimple n1{Offset * std::cos(a1), Offset * std::sin(a1)};
        const TNodeSimple n2{Offset * std::cos(a2), Offset * std::sin(a2)};
        TNodeSimple q{p.X + n1.X, p.Y + n1.Y};
        double x = 0.0, y = 0.0;
        if (LineIntersection(prev.X + n1.X, prev.Y + n1.Y, p.X + n1.X, p.Y + n1.Y, next.X + n2.X, next.Y + n2.Y,
                             p.X + n2.X, p.Y + n2.Y, x, y) &&
            PointDistance(p.X, p.Y, x, y) <= maxShift) {
            // A far mitre comes from a near reversal and would throw a spike.
            q = {x, y};
        }
        moved[static_cast<std::size_t>(i)] = q;
    }
    if (closed) moved[static_cast<std::size_t>(n - 1)] = moved[0];

    int g = 0;
    for (int s = 0; s < result->SegmentCount(); ++s) {
        TOneSegmentNew& segment = result->FSegment[static_cast<std::size_t>(s)];
        const int count = segment.ApproxNodeCount();
        if (count == 0) continue;
        for (int k = 0; k < count - 1; ++k) segment.SetApproxNode(k, moved[static_cast<std::size_t>(g + k)]);
        g += count - 1;
        segment.SetApproxNode(count - 1, moved[static_cast<std::size_t>(g)]);
        segment.RecalculateApproxLength();
    }
    result->RecalculateFromApproximation();
    result->FApproximatedWasMade = true;
    return result;
}

bool TOnePathNew::IsPointInsidePath(double X, double Y) {
    if (!FClosed_) return false;
    EnsureApproximated();
    if (!IsPointInRect(X, Y, FBoundBox, 0.0)) return false;
    const PieceIndex& pieces = Index();
    bool inside = false;
    auto countPiece = [&](const PieceIndex::Piece& piece) {
        const double a = piece.A.X;
        const double c = piece.B.X;
        double b = piece.A.Y;
        double d = piece.B.Y;
        if (Y == b) b += LevelRaise;
        if (Y == d) d += LevelRaise;
        if (!(std::min(b, d) < Y && Y < std::max(b, d))) return;
        if (X > std::max(a, c)) {
            inside = !inside;
        } else if (std::min(a, c) <= X && X <= std::max(a, c) && X > ((c - a) * Y + (a * d - c * b)) / (d - b)) {
            inside = !inside;
        }
    };
    // A few queries walk the pieces; many on an unchanged path use the bands.
    constexpr int WalkedQueries = 16;
    if (!FBands && ++FInsideQueries <= WalkedQueries) {
        for (const PieceIndex::Piece& piece : pieces.Pieces) countPiece(piece);
        return inside;
    }
    const BandIndex& index = Bands();
    if (index.BandCount == 0) return false;
    auto count = [&](int entry) {
        countPiece(pieces.Pieces[static_cast<std::size_t>(index.BandPieces[static_cast<std::size_t>(entry)])]);
    };
    const std::size_t b = static_cast<std::size_t>(index.BandOf(Y));
    const int crossing = index.BandCrossingStart[b];
    const int end = index.BandStart[b + 1];
    for (int entry = index.BandStart[b]; entry < crossing; ++entry) count(entry);
    // A crossing piece runs through the band within a narrow X range: one
    // wholly left of the point counts once, one wholly right never; only
    // those reaching the point need the full test.
    const auto first = index.BandMaxX.begin() + crossing;
    const int reaching = static_cast<int>(std::lower_bound(first, index.BandMaxX.begin() + end, X) - index.BandMaxX.begin());
    if ((reaching - crossing) % 2 != 0) inside = !inside;
    for (int entry = reaching; entry < end; ++entry) {
        if (index.BandMaxX[static_cast<std::size_t>(entry)] - index.BandMaxWidth[b] > X) break;
        count(entry);
    }
    return inside;
}

double TOnePathNew::DistanceToPoint(double X, double Y) {
    if (FSegment.empty()) return MaxDistance;
    double best = MaxDistance;
    for (const PieceIndex::Piece& piece : Index().Pieces)
        best = std::min(best, PointSegmentDistance(piece.A.X, piece.A.Y, piece.B.X, piece.B.Y, X, Y));
    return best;
}

double TOnePathNew::GetNearestPoint(double X, double Y, double& Xp, double& Yp, double& Offset) {
    Offset = 0.0;
    if (FSegment.empty()) return MaxDistance;
    double best = MaxDistance;
    // The near end of a piece is its start along the path: the offset of a
    // foot is measured from it.
    for (const PieceIndex::Piece& piece : Index().Pieces) {
        const TNodeSimple& a = piece.A;
        const TNodeSimple& b = piece.B;
        const double g = PointDistance(a.X, a.Y, X, Y);
        double distance;
        TNodeSimple point;
        double along;
        if (a == b) {
            distance = g;
            point = a;
            along = piece.StartOffset;
        } else {
            const double r = PointDistance(b.X, b.Y, X, Y);
            const double h = PointDistance(a.X, a.Y, b.X, b.Y);
            if (g >= std::sqrt(r * r + h * h)) {
                distance = r;
                point = b;
                along = piece.StartOffset + h;
            } else if (r >= std::sqrt(g * g + h * h)) {
                distance = g;
                point = a;
                along = piece.StartOffset;
            } else {
                distance = std::fabs((a.Y - b.Y) * X + (b.X - a.X) * Y + (a.X * b.Y - b.X * a.Y)) / h;
                const double foot = std::sqrt(std::max(0.0, g * g - distance * distance));
                point = {a.X + (b.X - a.X) * foot / h, a.Y + (b.Y - a.Y) * foot / h};
                along = piece.StartOffset + foot;
            }
        }
        distance = std::min(distance, MaxDistance);
        if (distance < best) {
            best = distance;
            Xp = point.X;
            Yp = point.Y;
            Offset = along;
        }
    }
    return best;
}

namespace {

std::shared_ptr<const TOnePathNew::PieceIndex> BuildIndex(const std::vector<TOneSegmentNew>& Segments) {
    auto index = std::make_shared<TOnePathNew::PieceIndex>();
    // Offsets run segment by segment, each adding its own length as the
    // path's length does; within a segment the pieces add up as the
    // segment's length does. So a segment's last piece ends exactly where
    // the next segment starts and the last one ends at the path's length,
    // leaving no offset in 0 .. length without a piece.
    double segmentStart = 0.0;
    for (const TOneSegmentNew& segment : Segments) {
        const auto& nodes = segment.ApproxNodes();
        double within = 0.0;
        for (std::size_t i = 1; i < nodes.size(); ++i) {
            const double length = PointDistance(nodes[i - 1].X, nodes[i - 1].Y, nodes[i].X, nodes[i].Y);
            const double start = segmentStart + within;
            within += length;
            const double end = segmentStart + within;
            index->Pieces.push_back({nodes[i - 1], nodes[i], start, length});
            index->EndOffsets.push_back(end);
        }
        segmentStart += within;  // the segment's length, summed the same way
        if (!nodes.empty()) index->PathEnd = nodes.back();
    }
    return index;
}

std::shared_ptr<const TOnePathNew::BandIndex> BuildBands(const TOnePathNew::PieceIndex& Pieces, const TRectDbl& Box) {
    auto index = std::make_shared<TOnePathNew::BandIndex>();
    const auto& pieces = Pieces.Pieces;
    const int pieceCount = static_cast<int>(pieces.size());
    if (pieceCount == 0 || !(Box.Top >= Box.Bottom)) return index;

    // As many bands as pieces, fewer while long pieces would repeat too often.
    index->BandOrigin = Box.Bottom;
    const double height = Box.Top - Box.Bottom;
    int bands = std::max(1, pieceCount);
    std::vector<std::pair<int, int>> spans(static_cast<std::size_t>(pieceCount));
    for (;;) {
        index->BandCount = bands;
        index->BandHeight = height > 0.0 ? height / bands : 1.0;
        long long total = 0;
        for (int p = 0; p < pieceCount; ++p) {
            const auto& piece = pieces[static_cast<std::size_t>(p)];
            const double lo = std::min(piece.A.Y, piece.B.Y);
            const double hi = std::max(piece.A.Y, piece.B.Y) + 2 * LevelRaise;
            spans[static_cast<std::size_t>(p)] = {index->BandOf(lo), index->BandOf(hi)};
            total += spans[static_cast<std::size_t>(p)].second - spans[static_cast<std::size_t>(p)].first + 1;
        }
        if (bands == 1 || total <= 32LL * pieceCount) break;
        bands = std::max(1, bands / 2);
    }
    index->BandStart.assign(static_cast<std::size_t>(bands) + 1, 0);
    for (const auto& span : spans)
        for (int b = span.first; b <= span.second; ++b) ++index->BandStart[static_cast<std::size_t>(b) + 1];
    for (int b = 0; b < bands; ++b) index->BandStart[static_cast<std::size_t>(b) + 1] += index->BandStart[static_cast<std::size_t>(b)];
    index->BandPieces.resize(static_cast<std::size_t>(index->BandStart.back()));
    std::vector<int> fill(index->BandStart.begin(), index->BandStart.end() - 1);
    for (int p = 0; p < pieceCount; ++p)
        for (int b = spans[static_cast<std::size_t>(p)].first; b <= spans[static_cast<std::size_t>(p)].second; ++b)
            index->BandPieces[static_cast<std::size_t>(fill[static_cast<std::size_t>(b)]++)] = p;

    // Split each band into the pieces ending in it and those crossing it.
    // The margin keeps a point that rounds into the band strictly between
    // the ends of a crossing piece.
    index->BandCrossingStart.assign(static_cast<std::size_t>(bands), 0);
    index->BandMaxX.assign(index->BandPieces.size(), 0.0);
    index->BandMaxWidth.assign(static_cast<std::size_t>(bands), 0.0);
    // A crossing piece must not drift far in X within the band, or the
    // window of pieces to test fully grows.
    const double widthLimit = 4.0 * index->BandHeight;
    std::vector<int> ending, crossing;
    std::vector<std::pair<double, double>> reach(pieces.size());  // X range within the band, widened
    for (int b = 0; b < bands; ++b) {
        const double bandLow = b == 0 ? Box.Bottom : index->BandOrigin + b * index->BandHeight;
        const double bandHigh = b == bands - 1 ? Box.Top : index->BandOrigin + (b + 1) * index->BandHeight;
        const double margin = 1e-9 * (std::fabs(bandLow) + std::fabs(bandHigh) + index->BandHeight) + 1e-12;
        ending.clear();
        crossing.clear();
        const int first = index->BandStart[static_cast<std::size_t>(b)];
        const int last = index->BandStart[static_cast<std::size_t>(b) + 1];
        for (int e = first; e < last; ++e) {
            const int p = index->BandPieces[static_cast<std::size_t>(e)];
            const auto& piece = pieces[static_cast<std::size_t>(p)];
            const double a = piece.A.X, bb = piece.A.Y, c = piece.B.X, d = piece.B.Y;
            if (!(std::min(bb, d) < bandLow - margin && std::max(bb, d) > bandHigh + margin)) {
                ending.push_back(p);
                continue;
            }
            // Where the piece runs at the band's edges, by the formula the
            // test uses, widened by far more than its rounding.
            const double x1 = ((c - a) * bandLow + (a * d - c * bb)) / (d - bb);
            const double x2 = ((c - a) * bandHigh + (a * d - c * bb)) / (d - bb);
            const double size = std::fabs(c - a) * std::max(std::fabs(bandLow), std::fabs(bandHigh)) +
                                std::fabs(a * d) + std::fabs(c * bb);
            const double eps = 1e-12 * size / std::fabs(d - bb) + 1e-12 * (std::fabs(a) + std::fabs(c) + 1.0);
            const double lower = std::min(x1, x2) - eps;
            const double upper = std::max(x1, x2) + eps;
            if (!(upper - lower <= widthLimit)) {
                ending.push_back(p);
                continue;
            }
            reach[static_cast<std::size_t>(p)] = {lower, upper};
            crossing.push_back(p);
        }
        std::sort(crossing.begin(), crossing.end(), [&](int l, int r) {
            return reach[static_cast<std::size_t>(l)].second < reach[static_cast<std::size_t>(r)].second;
        });
        std::copy(ending.begin(), ending.end(), index->BandPieces.begin() + first);
        const int crossingStart = first + static_cast<int>(ending.size());
        std::copy(crossing.begin(), crossing.end(), index->BandPieces.begin() + crossingStart);
        index->BandCrossingStart[static_cast<std::size_t>(b)] = crossingStart;
        for (std::size_t k = 0; k < crossing.size(); ++k) {
            const auto& r = reach[static_cast<std::size_t>(crossing[k])];
            index->BandMaxX[static_cast<std::size_t>(crossingStart) + k] = r.second;
            index->BandMaxWidth[static_cast<std::size_t>(b)] =
                std::max(index->BandMaxWidth[static_cast<std::size_t>(b)], r.second - r.first);
        }
    }
    return index;
}

}  // namespace

}  // namespace glimra::shapes
