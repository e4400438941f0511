#pragma once
// The label of the edit progress window while an editing operation runs.
#include <string>

namespace glimra::editing {

// Sets the label of the running progress window (none open: nothing) and
// lets pending window messages through; never raises.
void ShowEditProgress(const std::string& Text);

// Verb + (Index + 1) + "/" + Count, the label of item Index of Count.
std::string ItemProgressText(const std::string& Verb, int Index, int Count);

}  // namespace glimra::editing
