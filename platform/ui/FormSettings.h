#pragma once
// Window values in the settings file and the window scale factor.
// A window (or one container of it) is saved into its section when it closes
// and loaded when it opens; the key of a value is the control's name, and the
// control's exact kind decides what is stored (see ControlKind.h):
//   Edit         the text                 NumericEdit  Value (model units), float
//   CheckBox,    checked, "1" / "0"       ComboBox     item index, when combo boxes
//   RadioButton                                        are included and Tag >= -2147483646
// Containers (forms, panels, group boxes, tab widgets and their pages, scroll
// areas) are walked; every other control is neither walked nor stored.
#include <QObject>
#include <QWidget>
#include <string>
#include <string_view>

namespace glimra::platform {

class IniFile;

inline constexpr const char* ConfIniFileName = "C:\\Vorta\\Glimra3\\ini\\Q3Conf.ini";

inline constexpr int IniLoad = 0;
inline constexpr int IniSave = 1;

// Loads or saves the values of control and everything under it. True when
// the file could be read (load) or was written (save). A save never writes
// over a file it could not read, so other windows' sections are not lost.
bool SaveLoadFormValues(QWidget* control, std::string_view fileName, std::string_view section,
                        bool withComboBoxes, int mode);
// The recursive worker, on a file already in memory.
void SaveLoadControlValues(QWidget* control, IniFile& file, std::string_view section, bool load,
                           bool withComboBoxes);

// One integer through an in-memory copy of the file. A failed write is lost
// (false) and never raises.
bool WriteIniInteger(std::string_view fileName, std::string_view section, std::string_view key, int value);
int ReadIniInteger(std::string_view fileName, std::string_view section, std::string_view key, int defaultValue);

// The window scale factor in percent, 100..200: key "FormScaleFactor" of
// section "Window", read once when the library loads (100 on any failure).
void LoadFormScaleFactor(std::string_view fileName = ConfIniFileName);
int GetFormScaleFactor();

// Applies the scale factor: owner-drawn combo boxes and list boxes get their
// item heights (dynamic property "ItemHeight", halves rounded to even), then
// a window derived directly from Form is scaled in positions, sizes and fonts.
void ScaleControls(QObject* component, int factor = GetFormScaleFactor());
void ScaleForm(QWidget* form, int factor = GetFormScaleFactor());

// value x factor / 100, rounded to the nearest integer, halves to even.
int ScaledItemHeight(int value, int factor);

// Creates every missing folder along a Windows path; the process's current
// folder is left alone (it belongs to the host). True when it exists afterwards.
bool CreateDirectoryPath(std::string_view path);

}  // namespace glimra::platform
