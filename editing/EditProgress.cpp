/*
 * Builds counter labels and passes a thinned-out share of them to the edit window.
 */
#include "editing/EditProgress.h"

#include "editing/EditWindow.h"

namespace glimra::editing {

std::string ProgressCounter(const std::string& Verb, int Index, int Count) {
    return Verb + std::to_string(Index + 1) + "/" + std::to_string(Count);
}

void EveryTenthProgress(const std::string& Verb, int Index, int Count) {
    // Indexes 0, 10 and 20 show 1, 11 and 21.
    if (Index % 10 == 0) SetEditProgressText(ProgressCounter(Verb, Index, Count));
}

}  // namespace glimra::editing
