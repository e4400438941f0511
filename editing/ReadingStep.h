#pragma once
// The shared stone and shape readers each leave a command group in the undo
// history although they change nothing; an operation that reads before its
// own group runs them here, so that the read leaves no step behind.
#include <exception>
#include <optional>
#include <utility>

#include "hostapi/HostApi.h"
#include "shapes/HostConnection.h"
#include "shapes/HostFrame.h"

namespace glimra::editing {

template <typename Read>
auto ReadWithoutUndoStep(Read&& read) -> decltype(read()) {
    hostapi::IVGDocumentPtr document =
        shapes::HostApplication ? shapes::HostApplication->CurrentDocumentGet() : nullptr;
    if (!document) return read();
    std::optional<decltype(read())> result;
    {
        shapes::HostOperationFrame reading(shapes::HostApplication, document, shapes::PartialFrame({.group = true}));
        try {
            result.emplace(std::forward<Read>(read)());
        } catch (...) {
            reading.Close();
            document->StepsBack(1);
            throw;
        }
        reading.Close();
    }
    // Exactly the one group opened here.
    document->StepsBack(1);
    return std::move(*result);
}

}  // namespace glimra::editing
