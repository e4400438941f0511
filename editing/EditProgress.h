#pragma once
// Progress labels of the edit operations: verb + (i + 1) + "/" + n.
#include <string>

namespace glimra::editing {

inline constexpr const char* ProcessingSelectionText = "Processing selection.";

std::string ProgressCounter(const std::string& Verb, int Index, int Count);

// Sets verb (i + 1)/n on the label when i is a multiple of ten.
void EveryTenthProgress(const std::string& Verb, int Index, int Count);

}  // namespace glimra::editing
