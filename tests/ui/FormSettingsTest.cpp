/*
 * Checks how the controls of a form are saved to and loaded from a settings file, and how windows
 * are scaled. Tests on the fixture map drive C: to a fresh folder, so the fixed path of the
 * settings file lands there, and compare either the controls of a second form or the text of the
 * file. The loaded scale factor outlives the form and the file, so tests that load one end by
 * removing the file and loading again, which brings back the default of 100. The FormScaling tests
 * pass their factor directly instead.
 */
#include "platform/ui/FormSettings.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <fstream>
#include <sstream>

#include "SampleSettingsForm.h"
#include "controls/VortaSpinEdit.h"
#include "platform/IniFile.h"
#include "platform/WinPath.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/LocaleSettings.h"
#include "support/TempDir.h"
#include "ui_SampleSettingsFm.h"

namespace glimra::platform {
namespace {

using controls::ctInch;
using controls::SetSpinEditUnits;
using test::SampleSettingsForm;

class FormSettings : public ::testing::Test {
protected:
    void SetUp() override { SetDriveCRoot(dir.path()); }
    // Runs before dir is destroyed, and also after a failed assertion, so the mapping never
    // outlives the folder it points to.
    void TearDown() override { SetDriveCRoot({}); }

    // Worked out anew at each call, because the mapping it depends on is set in SetUp and not yet
    // when the fixture is constructed.
    std::filesystem::path SettingsPath() const { return MapPath(ConfIniFileName); }
    void WriteSettings(const std::string& text) {
        std::filesystem::create_directories(SettingsPath().parent_path());
        // Binary mode keeps the line ends exactly as the test wrote them. The temporary stream
        // closes at the end of the statement, so the text is on disk before anything reads it.
        std::ofstream(SettingsPath(), std::ios::binary) << text;
    }
    std::string ReadSettings() const {
        std::ifstream in(SettingsPath(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Loads the file at each call; a result kept from before a save does not show that save.
    IniFile Settings() const {
        IniFile ini;
        ini.Load(ConfIniFileName);
        return ini;
    }

    test::TempDir dir;
};

// Sets the controls of one form, saves it, and loads the file into a second form, so whatever the
// second form shows beyond its own defaults came through the file.
TEST_F(FormSettings, RoundTripOfEveryStoredKind) {
    SampleSettingsForm saved;
    auto& s = *saved.ui;
    SetSpinEditUnits(s.InGroup, ctInch, 2);
    s.NameEdit->setText("Star");
    s.MmGap->SetValue(0.75);
    s.InWidth->SetValue(12.7);  // shown as 0.5000 in; stored in millimetres
    s.MmCount->SetValue(42);
    s.DrawStonesCB->setChecked(false);
    s.OrderOutside->setChecked(true);
    s.MethodCB->setCurrentIndex(2);
    s.HiddenCB->setCurrentIndex(1);
    s.ColorsCB->setCurrentIndex(2);
    s.FixIntersectionsCB->setChecked(true);
    s.PageGap->SetValue(2.25);
    s.ScrolledCB->setChecked(true);
    // The folder is made on the way (the test starts without "C:\Vorta").
    ASSERT_TRUE(SaveLoadFormValues(&saved, ConfIniFileName, "Line", true, IniSave));

    const IniFile ini = Settings();
    EXPECT_EQ(ini.ReadString("Line", "InWidth", ""), "12.7");
    EXPECT_EQ(ini.ReadString("Line", "MmCount", ""), "42");
    EXPECT_EQ(ini.ReadString("Line", "DrawStonesCB", ""), "0");
    EXPECT_EQ(ini.ReadString("Line", "ColorsCB", ""), "2");  // Tag -1 is stored
    for (const char* notStored : {"HiddenCB", "MmGroup", "MmGapLabel", "OkButton", "Pages", "PageLine", "Scroller"})
        EXPECT_FALSE(ini.ValueExists("Line", notStored)) << notStored;

    SampleSettingsForm loaded;
    auto& l = *loaded.ui;
    // The section was saved as "Line" and is asked for as "line": section names match without
    // regard to case.
    ASSERT_TRUE(SaveLoadFormValues(&loaded, ConfIniFileName, "line", true, IniLoad));
    EXPECT_EQ(l.NameEdit->text(), "Star");
    EXPECT_DOUBLE_EQ(l.MmGap->Value(), 0.75);
    EXPECT_EQ(l.MmGap->text(), "0.75");
    // The switch to inches was made on the saved form alone, so equal values show that the stored
    // number does not depend on the unit on display.
    EXPECT_DOUBLE_EQ(l.InWidth->Value(), 12.7);
    EXPECT_EQ(l.MmCount->ValueInteger(), 42);
    EXPECT_FALSE(l.DrawStonesCB->isChecked());
    EXPECT_FALSE(l.OrderInside->isChecked());
    EXPECT_TRUE(l.OrderOutside->isChecked());
    EXPECT_EQ(l.MethodCB->currentIndex(), 2);
    // The saved form had index 1 here, but no key was written for it, so the new form keeps its
    // own index 0.
    EXPECT_EQ(l.HiddenCB->currentIndex(), 0);
    EXPECT_EQ(l.ColorsCB->currentIndex(), 2);
    EXPECT_TRUE(l.FixIntersectionsCB->isChecked());
    EXPECT_DOUBLE_EQ(l.PageGap->Value(), 2.25);
    EXPECT_TRUE(l.ScrolledCB->isChecked());
}

TEST_F(FormSettings, SavingKeepsOtherKeysAndSections) {
    WriteSettings("[Window]\r\nFormScaleFactor=150\r\n[Line]\r\nRemovedControl=5\r\nMethodCB=0\r\n");
    SampleSettingsForm form;
    form.ui->MethodCB->setCurrentIndex(1);
    // Passes a single control instead of the form, so one key is due to change. Comparing the
    // whole text then shows that order, line ends and the line of a control that no longer exists
    // all stay.
    ASSERT_TRUE(SaveLoadFormValues(form.ui->MethodCB, ConfIniFileName, "Line", true, IniSave));
    EXPECT_EQ(ReadSettings(), "[Window]\r\nFormScaleFactor=150\r\n[Line]\r\nRemovedControl=5\r\nMethodCB=1\r\n");
}

TEST_F(FormSettings, ALineBreakInATextFieldNeverInjectsSettings) {
    WriteSettings("[Window]\r\nFormScaleFactor=150\r\n[Line]\r\nMethodCB=2\r\n");
    SampleSettingsForm saved;
    saved.ui->MethodCB->setCurrentIndex(2);
    // Written as it stands, this text would add a second [Window] section with the factor 200 and
    // another MethodCB line with 0. It has both a CR LF pair and a lone LF, and each comes back as
    // one space.
    saved.ui->NameEdit->setText("Star\r\n[Window]\r\nFormScaleFactor=200\nMethodCB=0");
    ASSERT_TRUE(SaveLoadFormValues(&saved, ConfIniFileName, "Line", true, IniSave));

    const IniFile ini = Settings();
    EXPECT_EQ(ini.SectionNames(), (std::vector<std::string>{"Window", "Line"}));
    // Reads the factor through the code that windows rely on: it must still find 150, not the 200
    // typed into the text field.
    LoadFormScaleFactor();
    EXPECT_EQ(GetFormScaleFactor(), 150);
    SampleSettingsForm loaded;
    ASSERT_TRUE(SaveLoadFormValues(&loaded, ConfIniFileName, "Line", true, IniLoad));
    EXPECT_EQ(loaded.ui->MethodCB->currentIndex(), 2);
    EXPECT_EQ(loaded.ui->NameEdit->text(), "Star [Window] FormScaleFactor=200 MethodCB=0");
    // With the file gone the load falls back to the default, so the 150 does not carry over into
    // later tests.
    std::filesystem::remove(SettingsPath());
    LoadFormScaleFactor();
}

// Loads one line at a time into a new form. A number other than 0 checks a box, while a word
// leaves it as it was. A combo index out of range becomes 0, but -1 is kept as "nothing selected".
// Numbers are read with the decimal separator of the locale and held to the range of the input, so
// an angle of 120 ends at 90, and blanks around a text are dropped.
TEST_F(FormSettings, LoadRulesOfEachKind) {
    struct Case {
        const char* line;
        char separator;
        std::function<void(const test::SampleSettingsForm&)> check;
    };
    const Case cases[] = {
        {"DrawStonesCB=0", '.', [](auto& f) { EXPECT_FALSE(f.ui->DrawStonesCB->isChecked()); }},
        {"FixIntersectionsCB=7", '.', [](auto& f) { EXPECT_TRUE(f.ui->FixIntersectionsCB->isChecked()); }},
        {"DrawStonesCB=yes", '.', [](auto& f) { EXPECT_TRUE(f.ui->DrawStonesCB->isChecked()); }},
        {"MethodCB=9", '.', [](auto& f) { EXPECT_EQ(f.ui->MethodCB->currentIndex(), 0); }},
        {"ColorsCB=-5", '.', [](auto& f) { EXPECT_EQ(f.ui->ColorsCB->currentIndex(), 0); }},
        {"MethodCB=-1", '.', [](auto& f) { EXPECT_EQ(f.ui->MethodCB->currentIndex(), -1); }},
        {"ColorsCB=x", '.', [](auto& f) { EXPECT_EQ(f.ui->ColorsCB->currentIndex(), 1); }},
        {"HiddenCB=1", '.', [](auto& f) { EXPECT_EQ(f.ui->HiddenCB->currentIndex(), 0); }},
        {"MmGap=2,5", ',', [](auto& f) { EXPECT_DOUBLE_EQ(f.ui->MmGap->Value(), 2.5); }},
        {"MmGap=2,5", '.', [](auto& f) { EXPECT_DOUBLE_EQ(f.ui->MmGap->Value(), 0.5); }},
        {"MmAngle=120", '.', [](auto& f) { EXPECT_DOUBLE_EQ(f.ui->MmAngle->Value(), 90); }},
        {"NameEdit=  Moon  ", '.', [](auto& f) { EXPECT_EQ(f.ui->NameEdit->text(), "Moon"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        WriteSettings(std::string("[Line]\n") + c.line + "\n");
        // Declared inside the loop, so the separator of one case is undone before the next begins.
        ScopedFormatSettings locale({c.separator, "dd.mm.yyyy"});
        SampleSettingsForm form;
        // Starting from 1 tells two outcomes apart: the unreadable "x" leaves the index at 1,
        // while -5 moves it to 0.
        form.ui->ColorsCB->setCurrentIndex(1);
        ASSERT_TRUE(SaveLoadFormValues(&form, ConfIniFileName, "Line", true, IniLoad));
        c.check(form);
    }
}

TEST_F(FormSettings, LoadingFiresTheHandlersTheClassLibraryFires) {
    WriteSettings("[Line]\nDrawStonesCB=0\nMethodCB=2\nMmGap=4\n");
    SampleSettingsForm form;
    int checkClicks = 0, comboChanges = 0, spinChanges = 0;
    // The handlers are attached after the form is built and before the load, so the counters see
    // the changes of the load alone.
    OnCheckClick(form.ui->DrawStonesCB, &form, [&] { ++checkClicks; });
    OnComboChange(form.ui->MethodCB, &form, [&] { ++comboChanges; });
    QObject::connect(form.ui->MmGap, &controls::TVortaSpinEdit::OnChange, [&] { ++spinChanges; });
    SaveLoadFormValues(&form, ConfIniFileName, "Line", true, IniLoad);
    EXPECT_EQ(checkClicks, 1);
    // The index did move to 2, as the last check shows, yet a combo box set from code reports no
    // change. The check box and the numeric input each report one.
    EXPECT_EQ(comboChanges, 0);
    EXPECT_EQ(spinChanges, 1);
    EXPECT_EQ(form.ui->MethodCB->currentIndex(), 2);
}

TEST_F(FormSettings, OnlyExactKindsAreStored) {
    // Without Q_OBJECT the class shares the meta object of QCheckBox, so its Qt class name is the
    // same and only the C++ type tells the two apart.
    struct DerivedCheckBox : QCheckBox {
        using QCheckBox::QCheckBox;
    };
    SampleSettingsForm form;
    auto* derived = new DerivedCheckBox("Derived", form.ui->OptionsPanel);
    // The object name serves as the key in the file; without a name, the missing key checked below
    // would prove nothing.
    derived->setObjectName("DerivedCB");
    auto* label = new QLabel("Label", form.ui->OptionsPanel);
    label->setObjectName("SomeLabel");
    ASSERT_TRUE(SaveLoadFormValues(&form, ConfIniFileName, "Line", true, IniSave));
    const IniFile ini = Settings();
    // Shows that the save did write check boxes, so the two absences below are due to the kind of
    // control.
    EXPECT_TRUE(ini.ValueExists("Line", "FixIntersectionsCB"));
    EXPECT_FALSE(ini.ValueExists("Line", "DerivedCB"));
    EXPECT_FALSE(ini.ValueExists("Line", "SomeLabel"));

    // A window is walked whether or not its class declares Q_OBJECT; the plain form itself is not.
    struct WindowWithoutMetaObject : Form {};
    WindowWithoutMetaObject window;
    Form plain;
    // The cast gives both pointers the same type, which the braced list needs.
    for (Form* owner : {static_cast<Form*>(&window), &plain}) {
        auto* box = new QCheckBox(owner);
        box->setObjectName(owner == &plain ? "PlainFormCB" : "WindowCB");
        // The save also succeeds for the plain form: finding nothing to store is not a failure.
        ASSERT_TRUE(SaveLoadFormValues(owner, ConfIniFileName, "Other", true, IniSave));
    }
    EXPECT_TRUE(Settings().ValueExists("Other", "WindowCB"));
    EXPECT_FALSE(Settings().ValueExists("Other", "PlainFormCB"));
}

TEST_F(FormSettings, FailedSavesAreReportedAndLoseNothing) {
    SampleSettingsForm form;
    // A file where the folder should be: nothing can be written.
    std::filesystem::create_directories(dir / "Vorta" / "Glimra3");
    std::ofstream(dir / "Vorta" / "Glimra3" / "ini") << "in the way";
    EXPECT_FALSE(SaveLoadFormValues(&form, ConfIniFileName, "Line", true, IniSave));
    EXPECT_FALSE(WriteIniInteger(ConfIniFileName, "Window", "FormScaleFactor", 125));
    // The read reports no error; it hands back the default given in the call.
    EXPECT_EQ(ReadIniInteger(ConfIniFileName, "Window", "FormScaleFactor", 100), 100);
    // A settings file that cannot be read is not written over.
    std::filesystem::remove(dir / "Vorta" / "Glimra3" / "ini");
    // A folder under the file's own name makes the path exist but not be readable as a file. The
    // folder inside it would be gone if a save had cleared the way for a new file.
    std::filesystem::create_directories(SettingsPath() / "inside");
    EXPECT_FALSE(SaveLoadFormValues(&form, ConfIniFileName, "Line", true, IniSave));
    EXPECT_TRUE(std::filesystem::exists(SettingsPath() / "inside"));
}

TEST_F(FormSettings, IntegersThroughTheFile) {
    // Writes through the spelled-out path and reads back through ConfIniFileName, so both must
    // lead to the same file. The second write must also keep the key of the first.
    ASSERT_TRUE(WriteIniInteger("C:\\Vorta\\Glimra3\\ini\\Q3Conf.ini", "Window", "FormScaleFactor", 125));
    ASSERT_TRUE(WriteIniInteger(ConfIniFileName, "Form", "Left", -20));
    EXPECT_EQ(ReadIniInteger(ConfIniFileName, "window", "formscalefactor", 100), 125);
    EXPECT_EQ(ReadIniInteger(ConfIniFileName, "Form", "Left", 0), -20);
    // The section exists but the key does not, which gives the default as well.
    EXPECT_EQ(ReadIniInteger(ConfIniFileName, "Form", "Top", 7), 7);
}

TEST_F(FormSettings, ScaleFactorIsClampedAndDefaults) {
    struct Case { const char* stored; int factor; };
    // Factors are held between 100 and 200, so 90 becomes 100 and 250 becomes 200; text that is no
    // number gives 100. A null entry stands for no file at all, and removing a file that is not
    // there is no error.
    const Case cases[] = {{nullptr, 100}, {"abc", 100}, {"90", 100}, {"250", 200}, {"150", 150}, {"125", 125}};
    for (const Case& c : cases) {
        if (c.stored) WriteSettings(std::string("[Window]\nFormScaleFactor=") + c.stored + "\n");
        else std::filesystem::remove(SettingsPath());
        LoadFormScaleFactor();
        EXPECT_EQ(GetFormScaleFactor(), c.factor) << (c.stored ? c.stored : "missing");
    }
    std::filesystem::remove(SettingsPath());
    LoadFormScaleFactor();
}

TEST_F(FormSettings, WindowsGainOnePixelOfHeightThenAreScaled) {
    WriteSettings("[Window]\nFormScaleFactor=150\n");
    LoadFormScaleFactor();
    SampleSettingsForm form;
    const QSize before = form.size();
    // The order shows in the result: a height of 300 becomes 301 and then 451.5, rounded to 452,
    // whereas scaling first would give 450 + 1 = 451.
    form.ApplyWindowConventions();
    // An odd height x 1.5 ends in a half, which the proportional scaling rounds up.
    EXPECT_EQ(form.size(), QSize(before.width() * 3 / 2, ((before.height() + 1) * 3 + 1) / 2));
    std::filesystem::remove(SettingsPath());
    LoadFormScaleFactor();
}

TEST(FormScaling, ItemHeightsRoundHalvesToEven) {
    struct Case { int value, factor, expected; };
    // 15 x 1.5 = 22.5 goes down to 22 and 17 x 1.5 = 25.5 goes up to 26, since the even neighbour
    // wins; rounding halves up would give 23 for the first. 21 x 1.25 = 26.25 is no half and
    // rounds as usual.
    const Case cases[] = {{32, 150, 48}, {15, 150, 22}, {17, 150, 26}, {18, 125, 22},
                          {21, 125, 26}, {30, 200, 60}, {13, 100, 13}};
    for (const Case& c : cases) EXPECT_EQ(ScaledItemHeight(c.value, c.factor), c.expected) << c.value << "@" << c.factor;
}

TEST(FormScaling, ItemHeightsOfOwnerDrawnExactKindsOnly) {
    struct DerivedComboBox : QComboBox {};
    // The style here only labels a failure message: the derived combo box reads "derived" although
    // its property says csOwnerDrawFixed.
    struct Case { QWidget* control; const char* style; int itemHeight; int height; };
    QWidget window;
    // Gives each control the same item height and height of 21, so a difference afterwards comes
    // from its kind and style. The window becomes the parent and deletes the controls.
    auto make = [&](auto* control, const char* style) {
        control->setParent(&window);
        control->setProperty("Style", style);
        control->setProperty("ItemHeight", 21);
        control->setGeometry(0, 0, 100, 21);
        return control;
    };
    // Both owner-drawn combo box styles take the new item height as their own height too. A list
    // box changes its item height in the fixed style only and keeps its height, and a derived
    // class is left alone even with a matching style.
    const Case cases[] = {
        {make(new QComboBox, "csOwnerDrawFixed"), "csOwnerDrawFixed", 32, 32},
        {make(new QComboBox, "csOwnerDrawVariable"), "csOwnerDrawVariable", 32, 32},
        {make(new QComboBox, "csDropDownList"), "csDropDownList", 21, 21},
        {make(new DerivedComboBox, "csOwnerDrawFixed"), "derived", 21, 21},
        {make(new QListWidget, "lbOwnerDrawFixed"), "lbOwnerDrawFixed", 32, 21},
        {make(new QListWidget, "lbOwnerDrawVariable"), "lbOwnerDrawVariable", 21, 21},
    };
    ScaleControls(&window, 150);  // 21 x 1.5 = 31.5 rounds to the even 32
    for (const Case& c : cases) {
        EXPECT_EQ(c.control->property("ItemHeight").toInt(), c.itemHeight) << c.style;
        EXPECT_EQ(c.control->height(), c.height) << c.style;
    }
}

TEST(FormScaling, ScaleFormScalesTheWindowItsControlsAndItemHeights) {
    SampleSettingsForm form;
    const QRect group = form.ui->InGroup->geometry();
    const QRect edit = form.ui->InGap->geometry();
    const QSize size = form.size();
    const qreal points = form.font().pointSizeF();
    const int methodHeight = form.ui->MethodCB->height();
    const int colorsHeight = form.ui->ColorsCB->height();
    const QSize contents = form.ui->ScrollerContents->size();
    const QPoint scrolled = form.ui->ScrolledCB->pos();
    ScaleForm(&form, 150);
    EXPECT_EQ(form.size(), QSize(size.width() * 3 / 2, size.height() * 3 / 2));
    EXPECT_EQ(form.ui->InGroup->geometry(), QRect(group.x() * 3 / 2, group.y() * 3 / 2, group.width() * 3 / 2,
                                                  group.height() * 3 / 2));
    EXPECT_EQ(form.ui->InGap->pos(), QPoint(edit.x() * 3 / 2, edit.y() * 3 / 2));
    // A numeric input's least height follows its font; its height is still scaled once.
    EXPECT_LE(form.ui->InGap->height(), (edit.height() * 3 + 1) / 2);
    EXPECT_DOUBLE_EQ(form.font().pointSizeF(), points * 1.5);
    EXPECT_EQ(form.ui->ColorsCB->property("ItemHeight").toInt(), 48);  // owner-drawn
    EXPECT_EQ(form.ui->MethodCB->height(), methodHeight * 3 / 2);      // proportional only
    // Scaling twice would multiply by 2.25, turning a height of 20 into 45 instead of 30.
    EXPECT_EQ(form.ui->ColorsCB->height(), ScaledItemHeight(colorsHeight, 150));  // scaled once, not twice
    // Dividing a QSize or QPoint rounds to the nearest whole number, unlike the int arithmetic
    // above: 15 * 3 / 2 is 22 as int but 23 here.
    EXPECT_EQ(form.ui->ScrollerContents->size(), contents * 3 / 2);
    EXPECT_EQ(form.ui->ScrolledCB->pos(), scrolled * 3 / 2);

    SampleSettingsForm unscaled;
    ScaleForm(&unscaled, 100);
    EXPECT_EQ(unscaled.size(), size);
    // A factor of 100 leaves the item height at 32, the value from which the 48 above is reached.
    EXPECT_EQ(unscaled.ui->ColorsCB->property("ItemHeight").toInt(), 32);
}

TEST_F(FormSettings, CreateDirectoryPathLeavesTheCurrentFolder) {
    // The current folder belongs to the whole process, so a change left behind would reach later
    // tests too.
    const auto before = std::filesystem::current_path();
    ASSERT_TRUE(CreateDirectoryPath("C:\\Vorta\\Glimra3\\ini\\"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "Vorta" / "Glimra3" / "ini"));
    // The second path must join the folders already made: "shape" is looked for beside "ini" under
    // the first spelling, where a file system that minds case would otherwise get a second tree.
    EXPECT_TRUE(CreateDirectoryPath("c:\\VORTA\\glimra3\\shape"));  // existing levels matched without case
    EXPECT_TRUE(std::filesystem::is_directory(dir / "Vorta" / "Glimra3" / "shape"));
    EXPECT_EQ(std::filesystem::current_path(), before);
}

}  // namespace
}  // namespace glimra::platform
