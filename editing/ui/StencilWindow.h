#pragma once
// The "Stencil parameters" dialog: offset, empty area, filled or outlined
// shapes, stone or custom colour, separation and registration marks. Its
// "Create" stores them in StencilParams (once per opening) and runs the
// stencil builder.
//
// For the main window ("Production" -> "Stencil"):
//   ShowStencilDialog(UnitsIndex)  the whole command. UnitsIndex is the index
//                     of the main window's unit box (0 millimetres, 1 inches);
//                     the lengths are shown in that unit. With no stones
//                     selected it says "Select stones in document." and opens
//                     nothing. The dialog's values live in section "Stencil"
//                     of the settings file. No style switch is needed around
//                     the call: the dialog opens over the main window.
#include <QPixmap>
#include <memory>
#include <vector>

#include "editing/StencilParams.h"
#include "platform/ui/Form.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace Ui {
class QX3StencilFm;
}

namespace glimra::controls {
class TVortaSpinEdit;
}

namespace glimra::editing {

void ShowStencilDialog(int UnitsIndex);

inline constexpr const char* StencilSection = "Stencil";
inline constexpr int StencilPictureSize = 32;

// The custom colour of the hidden colour text: "$" + six hexadecimal digits,
// blue first, then green, then red, read as one number whose low byte is
// red. Any text that is no hexadecimal number is white.
struct TStencilColour {
    int Red = 255;
    int Green = 255;
    int Blue = 255;
    friend bool operator==(const TStencilColour&, const TStencilColour&) = default;
};
TStencilColour StencilColourFromHex(const QString& text);
// Blue, green, red as two upper-case hexadecimal digits each.
QString StencilColourToHex(int Red, int Green, int Blue);

class TQX3StencilFm : public platform::Form {
    Q_OBJECT
public:
    TQX3StencilFm();
    ~TQX3StencilFm() override;

    // "Set color": lets the user pick the custom colour in the host.
    void TLS_TextureSetClick();
    // "Create": stores the parameters once and runs the stencil builder.
    void CloseButtonClick();
    // Repaints the custom colour's picture from the colour text.
    void PaintCustomColour();

    controls::TVortaSpinEdit* StoneOffset() const;
    controls::TVortaSpinEdit* EmptyArea() const;
    controls::TVortaSpinEdit* RegistrationMarksSize() const;
    QComboBox* ShapeFillOutlineCB() const;
    QComboBox* ShapeColorFromCB() const;
    QComboBox* SeparateCB() const;
    QLineEdit* EColorHex() const;
    QPushButton* CreateButton() const;
    const std::vector<QPixmap>& Pictures(const QComboBox* box) const;

protected:
    void FormActivate() override;

private:
    void FormCreate();
    void MakePictures();

    std::unique_ptr<Ui::QX3StencilFm> ui;
    std::vector<QPixmap> fillOutlinePictures_;
    std::vector<QPixmap> colourPictures_;
    std::vector<QPixmap> separatePictures_;
    bool created_ = false;
};

}  // namespace glimra::editing
