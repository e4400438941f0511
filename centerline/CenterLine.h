#pragma once
// The center lines of a curve's closed outer paths, traced one group (an outer
// path with the holes inside it) at a time.
#include <functional>
#include <memory>
#include <vector>

#include "centerline/CenterLineTracer.h"
#include "shapes/OneCurve.h"

namespace glimra::centerline {

// Called between the stages so that pending window messages get through.
using PendingMessagesCallback = std::function<void()>;

// A new curve, owned by the caller, with the center lines in document units.
// The curve must have been approximated (ApproximateCurve); it is not changed.
// Without a callback, pending messages go to platform::ProcessPendingMessages.
std::unique_ptr<shapes::TOneCurveNew> GetCenterLine(const shapes::TOneCurveNew& Curve,
                                                    const PendingMessagesCallback& processMessages = {});

// The groups of a curve in tracing order: each closed outer path (narrowest
// first) with the holes, among the narrower paths, whose first node it holds.
std::vector<std::vector<TracePath>> CenterLineGroups(const shapes::TOneCurveNew& Curve);

// Traces one group (outer path first, then its holes) and returns its paths in
// document units; nothing when a stage stops the group or raises.
std::vector<TracedPath> TraceGroup(std::vector<TracePath> group, const PendingMessagesCallback& processMessages = {},
                                   CenterLineTracer* tracer = nullptr);

}  // namespace glimra::centerline
