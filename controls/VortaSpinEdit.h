#pragma once
// The numeric input of every window: a single-line edit that keeps Value in
// model units (millimetres for lengths) and shows Value x Koef in the unit
// the user chose. Typing is filtered key by key, the text is parsed and
// clamped on every change, and normalised when the focus leaves.
//
// In a window layout the properties are set with stdset="0" so they go
// through the setters below, in this order: Decimal, ConvertTo, Koef, Value,
// EnableConvert, HideSpin, ValueType, MinKoef, MaxKoef, EditorEnabled,
// Increment, MaxValue, MinValue.
#include <QLineEdit>
#include <cstdint>

#include "glimra/build_config.h"

namespace glimra::controls {

class TVortaSpinButton;

enum TVortaValueType { vtInteger = 0, vtFloat = 1 };
enum TVortaConvertType { ctMM = 0, ctM = 1, ctInch = 2, ctYard = 3, ctMM2 = 4, ctM2 = 5, ctInch2 = 6, ctYard2 = 7, ctCM = 8 };

class TVortaSpinEdit : public QLineEdit {
    Q_OBJECT
    Q_CLASSINFO("GlimraControlKind", "NumericEdit")
    Q_PROPERTY(int Decimal READ Decimal WRITE SetDecimal)
    Q_PROPERTY(int ConvertTo READ ConvertToIndex WRITE SetConvertToIndex)
    Q_PROPERTY(double Koef READ Koef WRITE SetKoef)
    Q_PROPERTY(double Value READ Value WRITE SetValue)
    Q_PROPERTY(int ValueInteger READ ValueInteger)
    Q_PROPERTY(bool EnableConvert READ EnableConvert WRITE SetEnableConvert)
    Q_PROPERTY(bool HideSpin READ HideSpin WRITE SetHideSpin)
    Q_PROPERTY(int ValueType READ ValueTypeIndex WRITE SetValueTypeIndex)
    Q_PROPERTY(double MinKoef READ MinKoef WRITE SetMinKoef)
    Q_PROPERTY(double MaxKoef READ MaxKoef WRITE SetMaxKoef)
    Q_PROPERTY(bool EditorEnabled READ EditorEnabled WRITE SetEditorEnabled)
    Q_PROPERTY(double Increment READ Increment WRITE SetIncrement)
    Q_PROPERTY(double MaxValue READ MaxValue WRITE SetMaxValue)
    Q_PROPERTY(double MinValue READ MinValue WRITE SetMinValue)
    Q_PROPERTY(bool AutoSelect READ AutoSelect WRITE SetAutoSelect)

public:
    // withSpinButtons: the arrow pair; the build setting decides by default.
    explicit TVortaSpinEdit(QWidget* parent = nullptr, bool withSpinButtons = build::SpinButtons);

    double Value() const { return value_; }
    // Clamps into MinValue..MaxValue and shows the value in the display unit.
    void SetValue(double value);
    // Value rounded to the nearest integer, halves to even.
    int ValueInteger() const;

    double Koef() const { return koef_; }
    // Clamps into MinKoef..MaxKoef; a factor of 0 or below is refused. Value stays.
    void SetKoef(double koef);

    TVortaConvertType ConvertTo() const { return convertTo_; }
    // Only while EnableConvert: the unit's factor (inch 1/25.4, cm 0.1, m
    // 0.001, mm 1; the other units keep the current factor).
    void SetConvertTo(TVortaConvertType unit);

    // Plain stores: none of these re-clamps Value or rewrites the text.
    int Decimal() const { return decimal_; }
    void SetDecimal(int decimal) { decimal_ = static_cast<std::uint8_t>(decimal < 0 ? 0 : decimal > 255 ? 255 : decimal); }
    TVortaValueType ValueType() const { return valueType_; }
    void SetValueType(TVortaValueType type) { valueType_ = type; }
    double MinValue() const { return minValue_; }
    void SetMinValue(double value) { minValue_ = value; }
    double MaxValue() const { return maxValue_; }
    void SetMaxValue(double value) { maxValue_ = value; }
    double MinKoef() const { return minKoef_; }
    void SetMinKoef(double value) { minKoef_ = value; }
    double MaxKoef() const { return maxKoef_; }
    void SetMaxKoef(double value) { maxKoef_ = value; }
    double Increment() const { return increment_; }
    void SetIncrement(double value) { increment_ = value; }
    bool EnableConvert() const { return enableConvert_; }
    void SetEnableConvert(bool on) { enableConvert_ = on; }
    bool EditorEnabled() const { return editorEnabled_; }
    void SetEditorEnabled(bool on) { editorEnabled_ = on; }
    bool AutoSelect() const { return autoSelect_; }
    void SetAutoSelect(bool on) { autoSelect_ = on; }

    bool HideSpin() const { return hideSpin_; }
    void SetHideSpin(bool hide);
    // The arrow pair, or nullptr when the edit has none.
    TVortaSpinButton* SpinButton() const { return button_; }

    // The text is a number this edit can take.
    bool IsNumText(const QString& text) const;
    virtual bool IsValidChar(QChar key) const;
    virtual void UpClick(QObject* sender);
    virtual void DownClick(QObject* sender);

    // Cut and paste, allowed only while EditorEnabled and not read-only.
    bool Cut();
    bool Paste();

    // Font height plus a quarter of it, the borders and 2 pixels.
    int GetMinHeight() const;

    double ClampValue(double value) const;
    double ClampKoef(double value) const;

signals:
    // Every change of the text, typed or written by the edit itself, and the
    // snap of Value when the focus leaves.
    void OnChange();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int ConvertToIndex() const { return convertTo_; }
    void SetConvertToIndex(int unit) { SetConvertTo(static_cast<TVortaConvertType>(unit)); }
    int ValueTypeIndex() const { return valueType_; }
    void SetValueTypeIndex(int type) { valueType_ = type == vtInteger ? vtInteger : vtFloat; }

    QString Format(double shown) const;
    void WriteOwnText(const QString& text);
    void Change();
    bool MustShowClampedValue(double typed, double clamped) const;
    void PlaceSpinButton();
    bool CanEditClipboard() const { return editorEnabled_ && !isReadOnly(); }

    bool stopCheck_ = false;
    bool fromEdit_ = false;
    bool enableConvert_ = false;
    bool hideSpin_ = false;
    double minKoef_ = 0.001;
    double maxKoef_ = 1000.0;
    double koef_ = 1.0;
    std::uint8_t decimal_ = 2;
    TVortaValueType valueType_ = vtFloat;
    TVortaConvertType convertTo_ = ctMM;
    double minValue_ = 0;
    double maxValue_ = 0;
    double value_ = 0;
    double increment_ = 1.0;
    TVortaSpinButton* button_ = nullptr;
    bool editorEnabled_ = true;
    bool autoSelect_ = true;
    // The user changed the text since the focus entered.
    bool typedSinceEnter_ = false;
    // Entered by a mouse press not yet seen: select all unless it is the left button.
    bool selectOnMousePress_ = false;
};

// Switches every unit-following numeric input under control (forms, panels,
// group boxes, tab widgets and their pages; not scroll areas) to a unit:
// Decimal becomes decimals for mm and mm², decimals + 3 for m, decimals + 2
// for the others.
void SetSpinEditUnits(QWidget* control, TVortaConvertType units, int decimals);

}  // namespace glimra::controls
