#pragma once
// Moving a whole drawing from one document into another, as a redo puts
// back a drawing read from its own saved text.
namespace glimra::drawhost {

class Document;

// Replaces Target's shapes with copies of From's, layer by layer, as one
// journaled change of Target (its undo group must be open). The copies
// keep their ties to the file From was read from, and Target takes that
// file as its own, so saving still gives back everything the file held
// that the model does not; undoing restores Target's shapes and file.
void ReplaceDrawing(Document& target, const Document& from);

}  // namespace glimra::drawhost
