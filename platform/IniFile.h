#pragma once
// An INI file in memory, with the behaviour of Windows private-profile files:
// sections and keys are matched without regard to (ASCII) case, values are
// trimmed and lose one pair of enclosing quotes, the first of duplicate keys
// wins, an updated key keeps its line, new keys go to the end of their
// section and new sections to the end of the file. Comments and lines the
// reader does not understand are kept as they are.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glimra::platform {

class IniFile {
public:
    IniFile() = default;

    // Reads the file at a Windows path (mapped by MapPath). A missing file
    // gives an empty INI and counts as success; false when it exists but
    // cannot be read (the object is then empty).
    bool Load(std::string_view windowsPath);
    // Writes the whole file back (through a temporary file, so a failed
    // write never leaves half a file). False when the file cannot be written.
    bool Save(std::string_view windowsPath) const;

    void Parse(std::string_view text);
    std::string Text() const;  // lines joined with CR LF

    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;
    std::vector<std::string> SectionNames() const;
    std::vector<std::string> KeyNames(std::string_view section) const;

    std::optional<std::string> Find(std::string_view section, std::string_view key) const;
    std::string ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const;
    // Decimal, or hexadecimal after "$" / "0x"; anything else gives the default.
    int ReadInteger(std::string_view section, std::string_view key, int defaultValue) const;
    // Any integer other than 0 is true.
    bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;
    // A float written with the given decimal separator.
    double ReadFloat(std::string_view section, std::string_view key, double defaultValue,
                     char decimalSeparator) const;

    // A line break in the section, the key or the value is written as a blank.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int value);
    void WriteBool(std::string_view section, std::string_view key, bool value);  // "1" / "0"
    // General notation, up to 15 significant digits.
    void WriteFloat(std::string_view section, std::string_view key, double value, char decimalSeparator);

    void DeleteKey(std::string_view section, std::string_view key);
    void EraseSection(std::string_view section);

private:
    struct Line {
        std::string raw;
        enum class Kind { Other, Section, Key } kind = Kind::Other;
        std::string name;  // section or key name, trimmed
    };
    // Index of the section's header line, or npos.
    std::size_t FindSection(std::string_view section) const;
    // One past the section's last line.
    std::size_t SectionEnd(std::size_t header) const;
    std::size_t FindKey(std::size_t header, std::string_view key) const;

    std::vector<Line> lines_;
};

// The value texts of the file, also used by the numeric input.
// General notation with up to 15 significant digits ("2.5", "1E20", "1.5E-6").
std::string FloatToGeneralText(double value, char decimalSeparator);
// Blanks around, an optional sign, digits with at most one separator, an
// optional exponent. Nothing else may follow.
std::optional<double> TextToFloat(std::string_view text, char decimalSeparator);

}  // namespace glimra::platform
