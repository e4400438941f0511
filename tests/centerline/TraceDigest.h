/*
 * Folds doubles, integers and raw bytes into one 64-bit FNV-1a hash, which two free functions feed
 * with a curve or with the state of a tracer. Both walk their input in a fixed order and put list
 * lengths in front of most lists, so the order of the calls is part of the result. Changing that
 * order, a packing or the number format changes the digests that tests have pinned.
 */
#pragma once
// Exact digests of traced curves and tracer states, so that a change in any
// bit of any coordinate shows.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "centerline/CenterLineTracer.h"
#include "shapes/OneCurve.h"
#include "shapes/OnePath.h"
#include "shapes/OneSegment.h"

namespace glimra::centerline::test {

// FNV-1a over bytes.
class Digest {
public:
    void Bytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t k = 0; k < size; ++k) {
            hash_ ^= p[k];
            hash_ *= 1099511628211ull;
        }
    }
    void Int(int64_t v) { Bytes(&v, sizeof v); }
    // Through its shortest exact text, so that -0 and 0 differ as they print.
    void Real(double v) {
        // The longest text "%.17g" gives for a finite double has 24 characters, as in
        // -1.7976931348623157e+308, so n stays below the buffer size and counts no terminating
        // zero.
        char text[32];
        const int n = std::snprintf(text, sizeof text, "%.17g", v);
        Bytes(text, static_cast<size_t>(n));
        // Without the separator, 1 followed by 23 would hash like 12 followed by 3.
        Bytes(",", 1);
    }
    uint64_t Value() const { return hash_; }

private:
    uint64_t hash_ = 14695981039346656037ull;
};

inline uint64_t CurveDigest(const shapes::TOneCurveNew& curve) {
    Digest d;
    // The counts keep the same nodes, split differently into paths, from giving the same digest.
    d.Int(curve.PathCount());
    for (int p = 0; p < curve.PathCount(); ++p) {
        const shapes::TOnePathNew& path = curve.GetPath(p);
        d.Int(path.SegmentCount());
        for (int s = 0; s < path.SegmentCount(); ++s) {
            const shapes::TOneSegmentNew& seg = path.GetSegment(s);
            for (const shapes::TNodeSimple* n :
                 {&seg.StartNode(), &seg.StartControlNode(), &seg.EndControlNode(), &seg.EndNode()}) {
                d.Real(n->X);
                d.Real(n->Y);
            }
        }
    }
    return d.Value();
}

inline uint64_t TracerStateDigest(const CenterLineTracer& t) {
    Digest d;
    auto cells = [&](const std::vector<Cell>& v) {
        d.Int(static_cast<int64_t>(v.size()));
        // Row goes to the upper half and column to the lower, so row 2, column 3 becomes
        // 8589934595. The cast to unsigned keeps a negative column from spreading its sign bits
        // over the row.
        for (const Cell& c : v) d.Int(int64_t{c.row} << 32 | static_cast<uint32_t>(c.col));
    };
    auto pairs = [&](const std::vector<PointPair>& v) {
        d.Int(static_cast<int64_t>(v.size()));
        for (const PointPair& p : v) d.Int(int64_t{p.first} << 32 | static_cast<uint32_t>(p.last));
    };
    cells(t.SkelPoints);
    cells(t.LonePoints);
    pairs(t.SkelEdges);
    pairs(t.SkelLines);
    d.Int(static_cast<int64_t>(t.SkelKinds.size()));
    d.Bytes(t.SkelKinds.data(), t.SkelKinds.size());
    d.Int(static_cast<int64_t>(t.LineMembers.size()));
    for (const LineMember& m : t.LineMembers) d.Int(int64_t{m.line} << 32 | static_cast<uint32_t>(m.point));
    d.Int(static_cast<int64_t>(t.Polys.size()));
    for (const Polynomial& p : t.Polys) {
        d.Int(p.p1);
        d.Int(p.p2);
        d.Int(p.PolyOrder);
        for (double v : {p.cp1.x, p.cp1.y, p.cp2.x, p.cp2.y, p.err_all, p.err_max}) d.Real(v);
    }
    for (const TracedPath& path : t.TraceOutput) {
        d.Int(static_cast<int64_t>(path.size()));
        for (const TracedSegment& s : path)
            for (const TraceNode* n : {&s.StartNode, &s.StartControlNode, &s.EndControlNode, &s.EndNode}) {
                d.Real(n->X);
                d.Real(n->Y);
            }
    }
    return d.Value();
}

}  // namespace glimra::centerline::test
