/*
 * Answers window, view and document state calls from a document held only weakly, which is locked
 * anew in each call and told the operation's name before anything is read or changed.
 */
#include "drawhost/HostResults.h"

#include "drawhost/Document.h"

namespace glimra::drawhost {

using namespace hostapi;

void WindowObject::Redraw() {
    auto document = LockDocument(document_);
    document->Enter("IVGWindow.Redraw");
    // The event keeps the suspension flag as it stands now; the view is notified even while
    // redraws are suspended.
    document->Diagnostics().redraws.push_back(RedrawEvent{document->Session().redrawSuspended});
    document->Session().ViewChanged();
}

HostViewPtr WindowObject::ViewGet() {
    LockDocument(document_)->Enter("IVGWindow.ViewGet");
    return std::make_shared<ViewObject>(document_);
}

void ViewObject::VisibleRect(double& x, double& y, double& width, double& height) {
    auto document = LockDocument(document_);
    document->Enter("HostView.VisibleRect");
    Box area = document->VisibleArea();
    x = document->FromMm(area.left);
    // Y grows upwards, so x and y give the lower left corner.
    y = document->FromMm(area.bottom);
    width = document->FromMm(area.Width());
    height = document->FromMm(area.Height());
}

int DocumentStateObject::ValueGet() {
    auto document = LockDocument(document_);
    document->Enter("HostDocumentState.ValueGet");
    return document->ChangeCount();
}

}  // namespace glimra::drawhost
