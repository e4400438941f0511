#pragma once
// The edit operations that this build does not offer yet tell the user so
// and change nothing.
namespace glimra::editing {

inline constexpr const char* EditNotAvailableText = "This command is not available yet.";

void ShowEditNotAvailable();

}  // namespace glimra::editing
