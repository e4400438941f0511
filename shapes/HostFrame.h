#pragma once
// The frame every host operation runs in: an undo command group, the
// document's unit (millimetres) and anchor mode, redraw suspension, and the
// window redraws at the end. Each frame keeps what it changed and puts it
// back, in order, also when the work raises, so nested frames leave the
// user's document as they found it.
#include <exception>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "hostapi/HostConstants.h"
#include "hostapi/HostTypes.h"

namespace glimra::shapes {

struct HostFrameOptions {
    // The command group's name; none when empty.
    hostapi::HostString groupName = L"Glimra3";
    // The unit and anchor mode to work in; left alone when empty.
    std::optional<int> unit = hostapi::UnitMillimetre;
    std::optional<int> anchorMode = hostapi::AnchorCentre;
    bool suspendRedraw = true;
    // Window redraws at the end: after the redraw suspension ends and again
    // after the group closes.
    int redraws = 2;
    // Put the unit and anchor mode back only after the group has closed.
    bool restoreAfterGroup = false;
};

// A frame of only some of the steps, for operations whose steps interleave
// with others: the steps named are done, the rest left alone, no redraws.
struct FrameSteps {
    bool group = false;  // a command group named "Glimra3"
    bool unit = false;   // millimetres
    bool anchorMode = false;  // anchor mode 9
    bool suspendRedraw = false;
};
HostFrameOptions PartialFrame(FrameSteps steps);

class HostOperationFrame {
public:
    // Opens the frame on Document (the application's current one when empty).
    // A failure while opening undoes what was already done and raises.
    HostOperationFrame(const hostapi::IVGApplicationPtr& application, hostapi::IVGDocumentPtr document,
                       HostFrameOptions options = {});
    // Restores what Close has not, swallowing failures (the work raised).
    ~HostOperationFrame();
    HostOperationFrame(const HostOperationFrame&) = delete;
    HostOperationFrame& operator=(const HostOperationFrame&) = delete;

    // The normal end: every step runs; the first host failure is raised
    // afterwards.
    void Close();

    const hostapi::IVGDocumentPtr& Document() const { return document_; }
    int SavedUnit() const { return savedUnit_; }
    int SavedAnchorMode() const { return savedAnchorMode_; }

private:
    void Restore(bool raise);
    void RestoreUnitAndAnchor(std::exception_ptr& first);
    void EndRedrawSuspension(std::exception_ptr& first);
    void Redraw(std::exception_ptr& first);

    hostapi::IVGApplicationPtr application_;
    hostapi::IVGDocumentPtr document_;
    HostFrameOptions options_;
    int savedUnit_ = hostapi::UnitMillimetre;
    int savedAnchorMode_ = hostapi::AnchorCentre;
    bool groupOpen_ = false;
    bool unitChanged_ = false;
    bool anchorChanged_ = false;
    bool redrawSuspended_ = false;
    bool closed_ = false;
};

// Runs Work inside a frame on the current document of Application; the
// frame is restored whatever Work does, and Work's exception passes on.
template <typename Work>
decltype(auto) RunInHostFrame(const hostapi::IVGApplicationPtr& application, const HostFrameOptions& options,
                              Work&& work) {
    HostOperationFrame frame(application, nullptr, options);
    if constexpr (std::is_void_v<decltype(work(frame))>) {
        std::forward<Work>(work)(frame);
        frame.Close();
    } else {
        auto result = std::forward<Work>(work)(frame);
        frame.Close();
        return result;
    }
}

}  // namespace glimra::shapes
