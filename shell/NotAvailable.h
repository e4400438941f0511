#pragma once
// Commands whose operations this build does not have yet answer with one
// message and change nothing.
namespace glimra::shell {

inline constexpr const char* CommandNotAvailableText = "This command is not available yet.";

void ShowNotAvailable();

}  // namespace glimra::shell
