#pragma once
// The preview window: the shapes and stones of the preview list
// (shapes::PreviewShapes) drawn by the preview component, beside a list with
// one row per shape. The designer selects rows (only their stones are shown),
// deletes shapes, removes contour effects and writes the stones of the
// selected shapes into the document. At most one window exists; it is not
// modal and closing only hides it.
//
// For the main window:
//   ShowPreview()    after every create or preview command: by ResultMode
//                    nothing (3), or opens the window, or refreshes the open
//                    one (an update, 2, keeps zoom and pan; an addition refits).
//   OpenPreviewWindow() the "Show preview window" button (when the list holds
//                    shapes): as ShowPreview, but a closed window opens also
//                    after a command that created nothing (3).
//   ClosePreview()   hides the window when it is shown (it keeps its list).
//   ReleasePreview() frees the window and clears its flags: when the main
//                    window is replaced or the library unloads.
//   PreviewOpen      the window is shown.
#include <QPointer>
#include <memory>
#include <vector>

#include "platform/ui/Form.h"

class QMenu;
class QAction;
class QWheelEvent;

namespace Ui {
class QX3PreviewFm;
}

namespace glimra::controls {
class TVortaPreviewImage;
}

namespace glimra::shell {

class TPreviewListView;

class TQX3PreviewFm : public platform::Form {
    Q_OBJECT
public:
    TQX3PreviewFm();
    ~TQX3PreviewFm() override;

    controls::TVortaPreviewImage* PreviewImage() const;
    TPreviewListView* PListView() const;
    QMenu* PopupMenu1() const { return popupMenu1_; }

    // Refills the list and the drawing from the preview list; every row
    // selected when SelectRows. Refit, or a component that never fitted, fits
    // the drawing to the content.
    void RebuildPreview(bool Refit, bool SelectRows);
    // Shows the curves of every shape (thicker when selected) and the stones
    // of the selected ones only.
    void PListViewClick();

    // The commands of the popup menu, the button and the drawing.
    void Selectall1Click();
    void Clearselection1Click();
    void Deleteselected1Click();
    void Deleteall1Click();
    void Outline1Click();
    void Fill1Click();
    void CreateStonesButtonClick();
    void PreviewImageDblClick();

protected:
    void FormClose() override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void FormCreate();
    void BuildPopupMenu();
    void Refresh(bool selectRows);
    // Keeps the shapes whose rows are not in Rows (ascending).
    void RemoveShapes(const std::vector<int>& rows);
    void RemoveEffect(bool fill);

    std::unique_ptr<Ui::QX3PreviewFm> ui;
    QMenu* popupMenu1_ = nullptr;
};

// The window, or empty.
extern QPointer<TQX3PreviewFm> QX3PreviewFm;
// The window is shown; cleared when it closes.
extern bool PreviewOpen;
// The window is changing its content or writing stones: its commands do
// nothing meanwhile.
extern bool PreviewBusy;

void ShowPreview();
void OpenPreviewWindow();
void ClosePreview();
void ReleasePreview();

}  // namespace glimra::shell
