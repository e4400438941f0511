/*
 * Tests the numeric field as a user and a window layout operate it: through keys, focus changes,
 * the clipboard, properties and unit changes. The field keeps a value apart from the text shown,
 * which is that value times a factor with a fixed number of decimals. Typing updates the value at
 * once, while leaving the field rewrites the text and snaps the value to it. The helpers send
 * events straight to the widget, so most cases need no visible window. A range or factor range
 * whose two bounds are equal counts as switched off, and many cases rely on that.
 */
#include "controls/VortaSpinEdit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QGroupBox>
#include <QScrollArea>

#include "controls/VortaSpinButton.h"
#include "platform/ui/LocaleSettings.h"

namespace glimra::controls {
namespace {

// Sends the press alone, without a release. Delivery is synchronous, so the result can be checked
// on the next line.
void SendKey(QWidget* target, int key, const QString& text = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
}

// Types characters one key at a time, as a person does ("\r" is Enter).
void Type(QWidget* target, const QString& text) {
    for (QChar c : text) {
        // Qt key codes for digits and Latin letters equal the code of the upper-case character, so
        // the conversion needs no table.
        const int key = c == QLatin1Char('\r') ? int(Qt::Key_Return) : int(c.toUpper().unicode());
        SendKey(target, key, QString(c));
    }
}

// Runs the focus handlers without moving the real keyboard focus, so it works on a field that was
// never shown. The reason matters, because the field treats mouse and popup focus differently from
// Tab.
void Focus(QWidget* target, QEvent::Type type, Qt::FocusReason reason = Qt::TabFocusReason) {
    QFocusEvent event(type, reason);
    QApplication::sendEvent(target, &event);
}

struct Counted {
    // The lambda keeps the address of this object, so a Counted must stay where it was built and
    // must exist for as long as the field can emit OnChange.
    explicit Counted(TVortaSpinEdit& edit) { QObject::connect(&edit, &TVortaSpinEdit::OnChange, [this] { ++changes; }); }
    int changes = 0;
};

TEST(VortaSpinEdit, StartsAsTheClassLibraryCreatesIt) {
    TVortaSpinEdit edit(nullptr, false);
    EXPECT_EQ(edit.text(), "0");
    EXPECT_EQ(edit.Value(), 0);
    EXPECT_EQ(edit.Koef(), 1.0);
    EXPECT_EQ(edit.Decimal(), 2);
    EXPECT_EQ(edit.ValueType(), vtFloat);
    EXPECT_EQ(edit.ConvertTo(), ctMM);
    EXPECT_EQ(edit.MinKoef(), 0.001);
    EXPECT_EQ(edit.MaxKoef(), 1000.0);
    EXPECT_EQ(edit.Increment(), 1.0);
    EXPECT_FALSE(edit.EnableConvert());
    EXPECT_TRUE(edit.EditorEnabled());
    EXPECT_EQ(edit.width(), 50);
    EXPECT_GE(edit.height(), edit.GetMinHeight());
}

// Properties in the order a window layout applies them.
TEST(VortaSpinEdit, WindowLayoutOrderLeavesTheStoredValueUnclamped) {
    TVortaSpinEdit edit(nullptr, false);
    // The order of the entries is what is tested. Value 150 arrives before MaxValue 100, and
    // setting a bound does not touch a value already stored, so 150 survives.
    const std::pair<const char*, QVariant> layout[] = {
        {"Decimal", 1},   {"ConvertTo", int(ctInch)}, {"Koef", 1.0},      {"Value", 150.0},
        {"EnableConvert", true}, {"ValueType", int(vtFloat)}, {"MinKoef", 1000.0}, {"MaxKoef", 1000.0},
        {"Increment", 0.5}, {"MaxValue", 100.0}, {"MinValue", 1.0},
    };
    // setProperty() returns true only for a declared property, so a renamed or missing property
    // fails here.
    for (const auto& [name, value] : layout) ASSERT_TRUE(edit.setProperty(name, value)) << name;
    EXPECT_EQ(edit.ConvertTo(), ctMM);  // ignored: EnableConvert was still off
    EXPECT_EQ(edit.Value(), 150.0);
    EXPECT_EQ(edit.text(), "150.0");
    EXPECT_EQ(edit.property("ValueInteger").toInt(), 150);
}

TEST(VortaSpinEdit, TypingIsParsedClampedAndNormalisedOnLeaving) {
    // Text and value are recorded separately because they can disagree while typing: "0" with a
    // minimum of 1 stays on screen although Value already reads 1.
    struct Case {
        TVortaValueType type;
        double min, max;
        int decimals;
        const char* typed;
        const char* textWhileTyping;
        double valueWhileTyping;
        const char* textAfterLeaving;
        double valueAfterLeaving;
    };
    // Typing "150" passes 1 and 15, then exceeds 100 and is rewritten at once, since further
    // digits could not bring it back. The same holds for "-95" below -90. Text that is no number,
    // such as "-" or "5-", leaves the last valid value in place, and leaving the field restores
    // the text from it.
    const Case cases[] = {
        {vtInteger, 1, 100, 0, "150", "100", 100, "100", 100},
        {vtInteger, 1, 100, 0, "0", "0", 1, "1", 1},  // more digits may follow
        {vtFloat, -90, 90, 1, "-95", "-90.0", -90, "-90.0", -90},
        {vtFloat, -90, 90, 1, "-9", "-9", -9, "-9.0", -9},
        {vtFloat, 0, 0, 2, "12.3456", "12.3456", 12.3456, "12.35", 12.35},
        {vtFloat, 0, 0, 2, "-", "-", 3, "3.00", 3},
        {vtFloat, 0, 0, 2, "5-", "5-", 5, "5.00", 5},
        {vtFloat, 0, 0, 2, "abc", "3.00", 3, "3.00", 3},     // letters refused, selection kept
        {vtFloat, 0, 0, 2, "1.2.3", "1.23", 1.23, "1.23", 1.23},
        {vtFloat, 0, 0, 2, "--5", "-5", -5, "-5.00", -5},
        {vtFloat, 0, 0, 2, "7\r", "7", 7, "7.00", 7},      // Enter refused
        {vtInteger, 0, 0, 0, "4.5", "45", 45, "45", 45},
        {vtFloat, 5, 5, 2, "-3", "-3", -3, "-3.00", -3},  // equal bounds are no range: nothing is rewritten
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TVortaSpinEdit edit(nullptr, false);
        edit.SetValueType(c.type);
        edit.SetDecimal(c.decimals);
        edit.SetMinValue(c.min);
        edit.SetMaxValue(c.max);
        // The start value lies inside each active range and differs from the typed results, so a
        // case that keeps the old value can be recognised.
        edit.SetValue(c.min == c.max ? 3 : 50);
        Focus(&edit, QEvent::FocusIn);
        // With everything selected, the first accepted character replaces the start text. A
        // refused one must leave both text and selection alone.
        edit.selectAll();
        Type(&edit, c.typed);
        EXPECT_EQ(edit.text(), c.textWhileTyping);
        EXPECT_DOUBLE_EQ(edit.Value(), c.valueWhileTyping);
        Focus(&edit, QEvent::FocusOut);
        EXPECT_EQ(edit.text(), c.textAfterLeaving);
        EXPECT_DOUBLE_EQ(edit.Value(), c.valueAfterLeaving);
    }
}

// Follows one counter through the whole sequence: 1 for SetValue, 1 for the minus sign, 5 for the
// characters of "1.004" and 2 on leaving, 9 in total. The last two are separate because the text
// becomes "-1.00" first and the value moves from -1.004 to -1.0 after it.
TEST(VortaSpinEdit, ChangeEventsForEveryTextChangeAndTheSnap) {
    TVortaSpinEdit edit(nullptr, false);
    Counted counted(edit);
    edit.SetValue(2);  // from code: fires as well
    EXPECT_EQ(counted.changes, 1);
    Focus(&edit, QEvent::FocusIn);
    edit.selectAll();
    Type(&edit, "-");
    EXPECT_EQ(counted.changes, 2);  // no number, still a change
    Type(&edit, "1.004");
    EXPECT_EQ(counted.changes, 7);
    EXPECT_DOUBLE_EQ(edit.Value(), -1.004);
    Focus(&edit, QEvent::FocusOut);  // text rewritten (one change) and Value snapped (one more)
    EXPECT_EQ(counted.changes, 9);
    EXPECT_DOUBLE_EQ(edit.Value(), -1.0);
}

TEST(VortaSpinEdit, ClampsAndFactors) {
    TVortaSpinEdit edit(nullptr, false);
    edit.SetValue(-1e9);  // no range while MinValue = MaxValue
    EXPECT_EQ(edit.Value(), -1e9);
    edit.SetMinValue(1);
    edit.SetMaxValue(10);
    EXPECT_EQ(edit.Value(), -1e9);  // plain stores do not re-clamp
    // Setting the bounds left -1e9 in place; passing through the field is what brings it up to the
    // minimum, 1.
    Focus(&edit, QEvent::FocusIn);
    Focus(&edit, QEvent::FocusOut);  // leaving applies the range
    EXPECT_EQ(edit.Value(), 1);
    edit.SetValue(12);
    EXPECT_EQ(edit.Value(), 10);

    edit.SetKoef(2000);  // default factor range 0.001 .. 1000
    EXPECT_EQ(edit.Koef(), 1000);
    // The text is value times factor, 10 x 1000. Limiting the factor does not change the value.
    EXPECT_EQ(edit.text(), "10000.00");
    EXPECT_EQ(edit.Value(), 10);
    edit.SetMinKoef(1000);
    edit.SetMaxKoef(1000);  // the stored windows switch the factor range off
    // Zero and negative factors are refused even with the factor range off, and the previous
    // factor stays. Typed text is divided by the factor to get the value, so zero could not be
    // inverted.
    for (double refused : {0.0, -1.0}) {
        edit.SetKoef(refused);
        EXPECT_EQ(edit.Koef(), 1000) << refused;
    }
    edit.SetKoef(5000);
    EXPECT_EQ(edit.Koef(), 5000);
}

TEST(VortaSpinEdit, UnitsChangeTheDisplayNeverTheValue) {
    struct Case { TVortaConvertType unit; double koef; int decimals; const char* text; };
    // The row order matters. Yard sets no factor of its own, so it shows 25.4 x 0.001 = 0.0254
    // with the factor left by the metre row before it.
    const Case cases[] = {
        {ctInch, 1 / 25.4, 4, "1.0000"}, {ctMM, 1.0, 2, "25.40"},   {ctCM, 0.1, 4, "2.5400"},
        {ctM, 0.001, 5, "0.02540"},      {ctYard, 0.001, 4, "0.0254"}, {ctMM2, 1.0, 2, "25.40"},
    };
    QGroupBox window;
    auto* length = new TVortaSpinEdit(&window, false);
    length->SetEnableConvert(true);
    length->SetValue(25.4);
    // Conversion is off by default, so this field must keep its text in each unit.
    auto* count = new TVortaSpinEdit(&window, false);
    count->SetValue(7);
    // The field inside the scroll area has conversion enabled, so its unchanged text shows that
    // the walk stops at the scroll area and not at the field's own setting.
    auto* scroll = new QScrollArea(&window);
    auto* inside = new QWidget;
    auto* hidden = new TVortaSpinEdit(inside, false);
    hidden->SetEnableConvert(true);
    hidden->SetValue(25.4);
    scroll->setWidget(inside);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SetSpinEditUnits(&window, c.unit, 2);
        EXPECT_EQ(length->ConvertTo(), c.unit);
        EXPECT_DOUBLE_EQ(length->Koef(), c.koef);  // yard keeps the factor it had
        EXPECT_EQ(length->Decimal(), c.decimals);
        EXPECT_EQ(length->text(), c.text);
        // An exact comparison is right here: the value is never recomputed from the rounded text,
        // so repeated unit changes add no error.
        EXPECT_EQ(length->Value(), 25.4);
        EXPECT_EQ(count->text(), "7.00");   // counts do not follow
        EXPECT_EQ(hidden->text(), "25.40");  // scroll areas are not visited
    }
}

TEST(VortaSpinEdit, WalkingThroughAFieldInInchesKeepsTheValue) {
    TVortaSpinEdit edit(nullptr, false);
    edit.SetEnableConvert(true);
    edit.SetValue(10);
    // The widget passed in is itself converted, not just its children.
    SetSpinEditUnits(&edit, ctInch, 2);
    EXPECT_EQ(edit.text(), "0.3937");
    // The counter starts after the unit change, so the rewriting of the text to inches is not
    // counted.
    Counted counted(edit);
    Focus(&edit, QEvent::FocusIn);
    Focus(&edit, QEvent::FocusOut);
    // Reading the text back would give 0.3937 x 25.4 = 9.99998. A field left without typing must
    // therefore keep its stored value.
    EXPECT_EQ(edit.Value(), 10.0);
    EXPECT_EQ(counted.changes, 0);
    // Typed digits are what the user means: they are snapped to.
    Focus(&edit, QEvent::FocusIn);
    edit.selectAll();
    Type(&edit, "0.12345");
    Focus(&edit, QEvent::FocusOut);
    EXPECT_EQ(edit.text(), "0.1235");
    // 0.12345 rounds to the four decimals of inches as 0.1235, and the value follows that text:
    // 3.1369 mm.
    EXPECT_NEAR(edit.Value(), 0.1235 * 25.4, 1e-12);
}

TEST(VortaSpinEdit, EnteringSelectsAllUnlessTheLeftButtonPlacesTheCursor) {
    struct Case { bool autoSelect; Qt::FocusReason reason; Qt::MouseButton button; bool allSelected; };
    const Case cases[] = {
        {true, Qt::TabFocusReason, Qt::NoButton, true},      {true, Qt::OtherFocusReason, Qt::NoButton, true},
        {true, Qt::MouseFocusReason, Qt::LeftButton, false}, {true, Qt::MouseFocusReason, Qt::RightButton, true},
        {false, Qt::TabFocusReason, Qt::NoButton, false},    {false, Qt::MouseFocusReason, Qt::RightButton, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.autoSelect << " reason " << c.reason << " button " << c.button);
        QWidget window;
        auto* edit = new TVortaSpinEdit(&window, false);
        edit->SetValue(12.5);
        edit->SetAutoSelect(c.autoSelect);
        window.show();
        // A real click brings the focus first and the press second, so the field cannot know on
        // entry whether the left button will place the cursor. The order here copies that.
        Focus(edit, QEvent::FocusIn, c.reason);
        if (c.button != Qt::NoButton) {
            const QPointF at(5, edit->height() / 2.0);
            QMouseEvent press(QEvent::MouseButtonPress, at, edit->mapToGlobal(at), c.button, c.button, Qt::NoModifier);
            QApplication::sendEvent(edit, &press);
        }
        // An empty selection is expected when automatic selection is off or the left button was
        // used; the right button still selects all.
        EXPECT_EQ(edit->selectedText(), c.allSelected ? QString("12.50") : QString());
    }
}

// Opening a popup takes the focus for a while, so rounding must wait. The digits survive the popup
// exit and are reduced to 12.35 by the ordinary exit afterwards.
TEST(VortaSpinEdit, AContextMenuIsNoExitFromTheField) {
    TVortaSpinEdit edit(nullptr, false);
    Focus(&edit, QEvent::FocusIn);
    edit.selectAll();
    Type(&edit, "12.3456");
    Focus(&edit, QEvent::FocusOut, Qt::PopupFocusReason);
    EXPECT_EQ(edit.text(), "12.3456");
    EXPECT_DOUBLE_EQ(edit.Value(), 12.3456);
    Focus(&edit, QEvent::FocusIn, Qt::PopupFocusReason);
    Focus(&edit, QEvent::FocusOut);
    EXPECT_EQ(edit.text(), "12.35");
    EXPECT_DOUBLE_EQ(edit.Value(), 12.35);
}

TEST(VortaSpinEdit, KeyFilter) {
    struct Case { TVortaValueType type; const char* text; bool selectAll; bool readOnly; char16_t key; bool accepted; };
    // A separator is accepted when the existing one is selected and will be replaced, but a minus
    // sign is refused as long as the text contains one, selected or not. Enter is refused while
    // backspace passes, and a read-only field refuses both digits and backspace.
    const Case cases[] = {
        {vtFloat, "1", false, false, u'5', true},      {vtFloat, "1", false, false, u'a', false},
        {vtFloat, "1", false, false, u'\r', false},    {vtFloat, "1", false, false, u'\b', true},
        {vtFloat, "1", false, false, u'.', true},      {vtFloat, "1.5", false, false, u'.', false},
        {vtFloat, "1.5", true, false, u'.', true},     {vtFloat, "-1", false, false, u'-', false},
        {vtFloat, "-1", true, false, u'-', false},     {vtFloat, "1", false, false, u'-', true},
        {vtInteger, "1", false, false, u'.', false},   {vtFloat, "1", false, false, u'\u0100', false},
        {vtFloat, "1", false, false, u' ', false},
        {vtFloat, "1", false, true, u'5', false},      {vtFloat, "1", false, true, u'\b', false},
        {vtFloat, "1", false, true, u'\x03', true},    // Ctrl+C still copies
    };
    for (const Case& c : cases) {
        TVortaSpinEdit edit(nullptr, false);
        edit.SetValueType(c.type);
        // Setting the text from code bypasses the key filter, and it is done before the field
        // becomes read-only.
        edit.setText(c.text);
        edit.setReadOnly(c.readOnly);
        if (c.selectAll) edit.selectAll();
        else edit.deselect();
        EXPECT_EQ(edit.IsValidChar(QChar(c.key)), c.accepted)
            << "key " << int(c.key) << " on " << c.text << (c.selectAll ? " (all selected)" : "");
    }
    {
        // An input method's text passes the same filter.
        TVortaSpinEdit edit(nullptr, false);
        edit.setText("1");
        edit.deselect();
        // Committed text is accepted or refused as a whole: "x3" adds nothing, not even its digit,
        // so the result is "12".
        for (const char* commit : {"a", "2", "x3"}) {
            QInputMethodEvent event;
            event.setCommitString(commit);
            QApplication::sendEvent(&edit, &event);
        }
        EXPECT_EQ(edit.text(), "12");
    }
    // The separator comes from the format settings, and this object keeps the comma in force until
    // the end of the test. The field is created while it is active.
    platform::ScopedFormatSettings comma({',', "dd.mm.yyyy"});
    TVortaSpinEdit edit(nullptr, false);
    EXPECT_TRUE(edit.IsValidChar(QLatin1Char(',')));
    EXPECT_FALSE(edit.IsValidChar(QLatin1Char('.')));
    EXPECT_TRUE(edit.IsNumText("2,5"));
    EXPECT_FALSE(edit.IsNumText("2.5"));
}

// This check is stricter than the key filter. "-" and "1-" can be typed on the way to a number,
// but a number text needs a digit and allows the minus only in front.
TEST(VortaSpinEdit, NumberTexts) {
    TVortaSpinEdit edit(nullptr, false);
    for (const char* yes : {"0", "-12", "1.5", ".5", "5."}) EXPECT_TRUE(edit.IsNumText(yes)) << yes;
    for (const char* no : {"", "-", "1-", "--1", "1.2.3", "1e5", "a", " 1"}) EXPECT_FALSE(edit.IsNumText(no)) << no;
    edit.SetValueType(vtInteger);
    EXPECT_FALSE(edit.IsNumText("1.5"));
}

TEST(VortaSpinEdit, UpAndDownStepWithinTheRange) {
    TVortaSpinEdit edit(nullptr, false);
    edit.SetMinValue(0);
    edit.SetMaxValue(5);
    edit.SetIncrement(0.01);
    edit.SetValue(4.98);
    // The first two steps reach 4.99 and 5.00; the other two are held at the maximum.
    for (int i = 0; i < 4; ++i) SendKey(&edit, Qt::Key_Up);
    EXPECT_EQ(edit.Value(), 5);
    EXPECT_EQ(edit.text(), "5.00");
    SendKey(&edit, Qt::Key_Down);
    EXPECT_DOUBLE_EQ(edit.Value(), 4.99);
    // Read-only blocks stepping with the arrow keys as well as typing.
    edit.setReadOnly(true);
    SendKey(&edit, Qt::Key_Up);
    EXPECT_DOUBLE_EQ(edit.Value(), 4.99);
}

TEST(VortaSpinEdit, PasteIsValidatedByTheChangeHandling) {
    TVortaSpinEdit edit(nullptr, false);
    edit.SetValue(3);
    Counted counted(edit);
    QApplication::clipboard()->setText("abc");
    edit.selectAll();
    // Pasted text does not pass through the key filter, so letters do reach the field. They form
    // no number, so the value stays 3, and replacing the selection counts as one change.
    ASSERT_TRUE(edit.Paste());
    EXPECT_EQ(edit.text(), "abc");
    EXPECT_EQ(edit.Value(), 3);
    EXPECT_EQ(counted.changes, 1);

    QApplication::clipboard()->setText("42");
    edit.SetEditorEnabled(false);
    edit.selectAll();
    EXPECT_FALSE(edit.Paste());
    // Ctrl+V arrives as control character 22. The key route must be blocked together with Paste(),
    // or a locked editor could still be changed.
    SendKey(&edit, Qt::Key_V, QString(QChar(22)), Qt::ControlModifier);
    EXPECT_EQ(edit.text(), "abc");
    edit.SetEditorEnabled(true);
    // The selection made before the refused attempts is still in place, so "42" replaces "abc"
    // instead of being added to it.
    SendKey(&edit, Qt::Key_V, QString(QChar(22)), Qt::ControlModifier);
    EXPECT_EQ(edit.text(), "42");
    EXPECT_EQ(edit.Value(), 42);
}

TEST(VortaSpinEdit, ValueIntegerRoundsHalvesToEven) {
    TVortaSpinEdit edit(nullptr, false);
    // Both 2.5 and -2.5 go to the even neighbours 2 and -2, while 3.5 goes up to 4.
    for (auto [value, rounded] : {std::pair{2.5, 2}, {3.5, 4}, {-2.5, -2}, {2.4999, 2}}) {
        edit.SetValue(value);
        EXPECT_EQ(edit.ValueInteger(), rounded) << value;
    }
}

}  // namespace
}  // namespace glimra::controls
