/*
 * Supports fills that draw temporary shapes in the host document. Such a fill can copy the
 * selection to a list, track the shapes it adds, step the document back, and leave the removal to
 * erase what the undo did not take. Undo and removal swallow host failures, so the cleanup raises
 * no standard exception of its own.
 */
#include "fills/TemporaryShapes.h"

#include <exception>
#include <unordered_set>

#include "hostapi/HostApi.h"
#include "shapes/HostConnection.h"

namespace glimra::fills {

std::vector<hostapi::IVGShapePtr> SelectedShapes() {
    std::vector<hostapi::IVGShapePtr> shapes;
    hostapi::IVGShapesPtr children = shapes::HostApplication->SelectionAsShapeGet()->ChildShapesGet();
    const int count = children->CountGet();
    for (int i = 1; i <= count; ++i) shapes.push_back(children->ItemAt(i));
    return shapes;
}

void Reselect(const std::vector<hostapi::IVGShapePtr>& Shapes) {
    for (const hostapi::IVGShapePtr& shape : Shapes) {
        try {
            shape->SelectionAdd();
        } catch (const std::exception&) {
            break;
        }
    }
}

shapes::HostFrameOptions FillGroupFrame(const hostapi::HostString& Name, bool SuspendRedraw, int Redraws) {
    shapes::HostFrameOptions options = shapes::PartialFrame({.group = true, .suspendRedraw = SuspendRedraw});
    options.groupName = Name;
    options.redraws = Redraws;
    return options;
}

void TemporaryShapesRemoval::Track(const hostapi::IVGShapePtr& Shape) {
    if (Shape) shapes_.push_back(Shape);
}

void TemporaryShapesRemoval::TrackRange(const hostapi::IVGShapeRangePtr& Range) {
    if (!Range) return;
    const int count = Range->CountGet();
    // Host ranges count from 1. Track drops empty entries, so Run can dereference each stored
    // pointer.
    for (int i = 1; i <= count; ++i) Track(Range->ItemAt(i));
}

// Matches tracked shapes to the document's shapes by object address, so it relies on the host
// handing out the same object for the same shape.
void TemporaryShapesRemoval::Run() {
    if (shapes_.empty()) return;
    std::vector<hostapi::IVGShapePtr> pending;
    // Empties the member list before any host call, so the destructor's run after an explicit one
    // finds nothing left to erase.
    pending.swap(shapes_);
    try {
        std::unordered_set<const hostapi::IVGShape*> present;
        hostapi::IVGShapesPtr top = document_->SearchShapesGet();
        if (top && top->CountGet() > 0) {
            hostapi::IVGShapesPtr all = top->SearchAll(L"", 0, -1, L"")->MemberShapesGet();
            const int count = all->CountGet();
            for (int i = 1; i <= count; ++i) present.insert(all->ItemAt(i).get());
        }
        for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
            if (present.count(it->get()) == 0) continue;
            try {
                (*it)->Erase();
            } catch (const std::exception&) {
                // Gone with a group erased before it, or refused: the next one.
            }
        }
    } catch (const std::exception&) {
        // The document cannot be searched: nothing more to do.
    }
}

void StepsBackQuietly(const hostapi::IVGDocumentPtr& Document, int Count) {
    // With nothing to undo the host is not called at all.
    if (Count <= 0) return;
    try {
        Document->StepsBack(Count);
    } catch (const std::exception&) {
    }
}

}  // namespace glimra::fills
