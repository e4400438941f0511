/*
 * Creates stones through the shape builder and swaps a new shape in for an old one, removing the
 * new shape when a step fails. TakePlaceOf puts New into Old's container first and leaves the
 * erasing to EraseReplaced. Clean-up runs through Skipping, so a second failure cannot replace the
 * one being passed on.
 */
#include "editing/EditStoneMaking.h"

#include "editing/EditFrame.h"
#include "hostapi/HostApi.h"
#include "shapes/StoneShapeBuilder.h"

namespace glimra::editing {

hostapi::IVGShapePtr MakeStone(const hostapi::IVGDocumentPtr& Document, int StoneID, double X, double Y,
                               double Angle) {
    hostapi::HostObjectPtr made = shapes::CreateStoneShape(StoneID, X, Y, Angle, 0.0, 0);
    try {
        hostapi::IVGShapePtr shape = Document->ShapeFromObject(made);
        if (!shape) throw hostapi::HostError("The new stone is no shape");
        return shape;
    } catch (...) {
        if (auto shape = std::dynamic_pointer_cast<hostapi::IVGShape>(made)) Skipping([&] { shape->Erase(); });
        throw;
    }
}

void EraseReplaced(const hostapi::IVGShapePtr& Old, const hostapi::IVGShapePtr& New) {
    try {
        Old->Erase();
    } catch (...) {
        Skipping([&] { New->Erase(); });
        throw;
    }
}

void TakePlaceOf(const hostapi::IVGShapePtr& Old, const hostapi::IVGShapePtr& New) {
    try {
        if (hostapi::IVGShapePtr container = Old->ContainerShapeGet()) {
            hostapi::IVGShapeRangePtr contents = container->SplitIntoPieces();
            // New joins the container's pieces before they are merged again, while Old still
            // exists.
            contents->Append(New);
            contents->MergeToOne();
        }
    } catch (...) {
        Skipping([&] { New->Erase(); });
        throw;
    }
    EraseReplaced(Old, New);
}

}  // namespace glimra::editing
