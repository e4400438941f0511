#pragma once
// The bitmap wizard: a modeless tool window that turns the selected curves,
// and the picture the host makes of them, into stones. The designer places
// stones ("Apply stones") or dots ("Apply DOTs") as often as wanted, looks at
// them over the picture, then creates them in the document or sends them to
// the preview window; either closes the wizard. Its "Apply" commands run in
// their handlers, without a progress window.
//
// For the main window (the Fill page's "Start wizard" button):
//   ShowBitmapFillWizard({UnitsIndex, CollectStoneFilter, ShowPreview})
//     UnitsIndex          the main window's units box mapped to the wizard's
//                         lengths as the main window maps it: 0 millimetres,
//                         any other value inches (metres are never used here).
//     CollectStoneFilter  rebuilds shapes::StoneFilter from the stones chosen
//                         in the catalog lists (the main window's own
//                         CollectStoneFilter). The wizard calls it before every
//                         "Apply", so each uses the current choice.
//     ShowPreview         the preview window's ShowPreview(); called after
//                         "Preview" and the update button have filled the
//                         preview list by ResultMode.
//   While BitmapFillWizardOpen is true the main window must also rebuild
//   StoneFilter whenever the chosen stones change (a click in the series,
//   size, colour or favourites lists), as it does before every command.
//   A second start while the wizard is open only brings it forward.
//   ReleaseBitmapFillWizard() when the main window is replaced or the
//   library unloads.
#include <QPointer>
#include <functional>
#include <memory>

#include "controls/VortaSpinEdit.h"
#include "fills/BitmapPlacement.h"
#include "platform/ui/Form.h"

class QWheelEvent;

namespace Ui {
class QX3BitmapFillFm;
}

namespace glimra::shapes {
class TGlimraShapesNew;
}
namespace glimra::controls {
class TVortaPreviewImage;
}

namespace glimra::fills {

struct BitmapWizardStart {
    int UnitsIndex = 0;
    std::function<void()> CollectStoneFilter;
    std::function<void()> ShowPreview;
};

inline constexpr const char* BitmapWizardSection = "BMPForm";
inline constexpr const char* NoStonesCreatedText = "Stones was not created, try to change parameters.";
inline constexpr const char* PickTransparentText = "Click on preview image to set transparent color.";
inline constexpr const char* SelectStonesText = "Select stones from list.";
inline constexpr const char* NoBitmapText =
    "The picture of the selection could not be made: every stone samples white.";

// The wizard's unit for the main window's units box.
controls::TVortaConvertType BitmapWizardUnits(int UnitsIndex);

// The transparent colour a text of the colour edit gives: 6 hexadecimal
// digits, blue first; anything that is not such a number is white.
int HexTextColor(const QString& Text);

class TQX3BitmapFillFm : public platform::Form {
    Q_OBJECT
public:
    TQX3BitmapFillFm(std::unique_ptr<shapes::TGlimraShapesNew> Shapes, BitmapWizardStart Start);
    ~TQX3BitmapFillFm() override;

    // The selected curves with the stones of the last "Apply" on their Fill.
    const shapes::TGlimraShapesNew& Shapes() const { return *shapes_; }
    controls::TVortaPreviewImage* PreviewImage() const;
    bool PickMode() const { return pickMode_; }

    // Fills the drawing from the shape list; Refit fits the view to it.
    void BuildBitmapPreview(bool Refit);

    // The window's commands.
    void StonesPreviewClick();
    void DOTsPreviewClick();
    void StonesCreateClick(int Tag);
    void StoneMethodCBChange();
    void UseTransparentColorClick();
    void PickTransparentColorButtonClick();
    void EColorHexChange();

    // An "Apply" is running (it lets window messages through): the window's
    // commands and closing wait for it.
    bool Busy() const { return busy_; }
    void done(int result) override;

protected:
    void FormClose() override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void BindHandlers();
    int TransparentColor() const;
    // The grid's parameters as the window's controls give them.
    BitmapGridRequest GridRequest(bool dots) const;
    void SetResultButtons(bool create, bool preview);
    void PreviewImageMouseMove(const QPoint& position);

    std::unique_ptr<Ui::QX3BitmapFillFm> ui;
    std::unique_ptr<shapes::TGlimraShapesNew> shapes_;
    BitmapWizardStart start_;
    bool pickMode_ = false;
    bool busy_ = false;
};

// True from the window's creation until it closes.
extern bool BitmapFillWizardOpen;

// Starts the wizard on the host selection: stones in it are deselected, the
// other shapes read (nothing selected: no window, no message), their picture
// exported, and the window shown. When the picture cannot be made the
// window still opens and says so.
void ShowBitmapFillWizard(const BitmapWizardStart& Start);

// The open wizard, or empty.
TQX3BitmapFillFm* BitmapFillWizardWindow();
// Frees the window without saving and clears the flags.
void ReleaseBitmapFillWizard();

}  // namespace glimra::fills
