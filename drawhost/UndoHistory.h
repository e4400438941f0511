#pragma once
// The undo history of a document: a journal of inverse actions grouped
// into steps, with nested command groups and their sub-steps.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "drawhost/Shape.h"
#include "hostapi/HostTypes.h"

namespace glimra::drawhost {

using SelectionSnapshot = std::shared_ptr<const ShapeList>;

struct UndoStep {
    hostapi::HostString name;
    std::vector<std::function<void()>> undos;  // run last to first
    SelectionSnapshot selectionBefore;
};

struct OpenCommandGroup {
    hostapi::HostString name;
    // Where each closed inner group began in the journal, and the selection
    // then: the sub-steps StepsBack undoes while this group is open.
    struct SubStep {
        std::size_t journalStart;
        SelectionSnapshot selectionBefore;
    };
    std::size_t journalStart = 0;
    SelectionSnapshot selectionBefore;
    std::vector<SubStep> subSteps;
};

struct UndoHistory {
    std::vector<UndoStep> steps;            // closed, oldest first
    std::vector<OpenCommandGroup> open;     // innermost last
    UndoStep current;                       // the outermost open group's journal
    // StepsBack cannot go below this many steps: the history when the
    // outermost group of the running command opened.
    std::size_t floor = 0;
    bool floorSet = false;
};

}  // namespace glimra::drawhost
