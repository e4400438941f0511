#pragma once
// The work of the edit progress window: every operation whose element is in
// its set, in one fixed order. An exception escaping an operation ends the
// run (later operations are skipped) and is swallowed.
namespace glimra::editing {

void RunEditOperations();

}  // namespace glimra::editing
