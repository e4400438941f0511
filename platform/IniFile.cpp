/*
 * Keeps an INI text as a list of lines, each with raw text, a kind and a trimmed name, so a line
 * that is not edited goes back out as it came, apart from its line ending. Parse fills the list
 * and Text joins it; Load and Save wrap them around a file. A lookup takes the first matching
 * header, then the first matching key before the next header. Typed readers go through Find, typed
 * writers through WriteString, and edits stay in memory until Save. Two free functions convert
 * between doubles and value text.
 */
#include "platform/IniFile.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/DecimalDigits.h"
#include "platform/IntegerText.h"
#include "platform/WinPath.h"

namespace glimra::platform {
namespace {

// Means "not found" for indexes into lines_ and, as a substr count in Parse, "up to the end".
constexpr std::size_t npos = static_cast<std::size_t>(-1);

// A fixed set, so the locale plays no part and negative char values are valid input, which they
// are not for std::isspace.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The result is a view into the caller's text and must not outlive it; text of blanks alone gives
// an empty view.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Bytes outside A to Z pass unchanged, so accented letters must match byte for byte.
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

// A file line holds one key, so a line break in a name or a value (pasted
// into a single-line field, say) becomes a blank: written as it is, the
// rest would be read as sections and keys of their own.
std::string OneLine(std::string_view text) {
    std::string line;
    line.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;  // CR LF is one break
        line += (c == '\r' || c == '\n') ? ' ' : c;
    }
    return line;
}

std::string KeyLine(std::string_view key, std::string_view value) {
    std::string line(key);
    line += '=';
    line += value;
    return line;
}

}  // namespace

// Replaces the whole content. A line break at the very end starts no further line: "a=1\n" gives
// one line, while empty lines in between are kept.
void IniFile::Parse(std::string_view text) {
    lines_.clear();
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(start, end - start);
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        // For a last line without a break, end is text.size(), so start passes the size and the
        // loop stops.
        start = end + 1;

        Line line;
        line.raw = std::string(raw);
        const std::string_view trimmed = Trim(raw);
        if (!trimmed.empty() && trimmed.front() == '[') {
            const std::size_t close = trimmed.find(']');
            line.kind = Line::Kind::Section;
            // With "[Main] x" the bracket is at 5, so four characters from 1 give "Main". Text
            // after the bracket stays in raw only, and without a closing bracket the name runs to
            // the end of the line.
            line.name = std::string(Trim(trimmed.substr(1, close == std::string_view::npos ? npos : close - 1)));
        } else if (!trimmed.empty() && trimmed.front() != ';') {
            const std::size_t eq = trimmed.find('=');
            // A line that starts with '=' has no name and stays Other, as does one without '='.
            if (eq != std::string_view::npos && eq > 0) {
                line.kind = Line::Kind::Key;
                line.name = std::string(Trim(trimmed.substr(0, eq)));
                if (line.name.empty()) line.kind = Line::Kind::Other;
            }
        }
        lines_.push_back(std::move(line));
    }
}

// Every line gets CR LF, the last one too, so a file that used bare LF is saved with CR LF.
std::string IniFile::Text() const {
    std::string text;
    for (const Line& line : lines_) {
        text += line.raw;
        text += "\r\n";
    }
    return text;
}

bool IniFile::Load(std::string_view windowsPath) {
    // Cleared before anything can fail, so each false return leaves the object empty.
    lines_.clear();
    const std::filesystem::path path = MapPath(windowsPath);
    std::error_code ec;
    // A missing file is no error to exists and leaves ec clear, so the result is true; an error
    // while looking, such as a denied directory, gives false.
    if (!std::filesystem::exists(path, ec)) return !ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) return false;
    Parse(content.str());
    return true;
}

bool IniFile::Save(std::string_view windowsPath) const {
    const std::filesystem::path path = MapPath(windowsPath);
    // The temporary file sits beside the target, so the rename stays within one directory and
    // replaces the old file only once the new text is written.
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        const std::string text = Text();
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
        if (!out) {
            // The stream is closed first because Windows does not remove a file that is still
            // open.
            out.close();
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code ec;
    // The block above has ended, so the stream is closed by the time the file is renamed.
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    return true;
}

// The index returned holds only until a line is inserted or erased.
std::size_t IniFile::FindSection(std::string_view section) const {
    const std::string_view wanted = Trim(section);
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == Line::Kind::Section && SameText(lines_[i].name, wanted)) return i;
    return npos;
}

// The header must be a real index. Of two sections with the same name only the first is searched,
// since the range ends at the next header of any name.
std::size_t IniFile::SectionEnd(std::size_t header) const {
    std::size_t i = header + 1;
    while (i < lines_.size() && lines_[i].kind != Line::Kind::Section) ++i;
    return i;
}

std::size_t IniFile::FindKey(std::size_t header, std::string_view key) const {
    // Lets callers pass FindSection's result on untested. Without it npos + 1 would wrap to 0 and
    // the search would match keys that stand before the first header.
    if (header == npos) return npos;
    const std::string_view wanted = Trim(key);
    const std::size_t end = SectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i)
        if (lines_[i].kind == Line::Kind::Key && SameText(lines_[i].name, wanted)) return i;
    return npos;
}

bool IniFile::SectionExists(std::string_view section) const { return FindSection(section) != npos; }

bool IniFile::ValueExists(std::string_view section, std::string_view key) const {
    return FindKey(FindSection(section), key) != npos;
}

std::vector<std::string> IniFile::SectionNames() const {
    std::vector<std::string> names;
    for (const Line& line : lines_)
        if (line.kind == Line::Kind::Section) names.push_back(line.name);
    return names;
}

std::vector<std::string> IniFile::KeyNames(std::string_view section) const {
    std::vector<std::string> names;
    const std::size_t header = FindSection(section);
    if (header == npos) return names;
    const std::size_t end = SectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i)
        if (lines_[i].kind == Line::Kind::Key) names.push_back(lines_[i].name);
    return names;
}

std::optional<std::string> IniFile::Find(std::string_view section, std::string_view key) const {
    const std::size_t index = FindKey(FindSection(section), key);
    if (index == npos) return std::nullopt;
    const std::string_view raw = lines_[index].raw;
    // Only the first '=' separates, so "a=b=c" gives "b=c" for key a.
    std::string_view value = Trim(raw.substr(raw.find('=') + 1));
    // The length test keeps a lone quote as it is. Blanks inside the quotes survive, as trimming
    // comes before they are removed.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const {
    // A key with nothing after '=' counts as found and gives an empty string, not the default.
    if (auto value = Find(section, key)) return *value;
    return std::string(defaultValue);
}

int IniFile::ReadInteger(std::string_view section, std::string_view key, int defaultValue) const {
    const auto value = Find(section, key);
    if (!value) return defaultValue;
    return StrToIntDef(*value, defaultValue);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
    // The default travels as 1 or 0, so text that is no integer, such as "yes", gives the caller's
    // default.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

double IniFile::ReadFloat(std::string_view section, std::string_view key, double defaultValue,
                          char decimalSeparator) const {
    const auto value = Find(section, key);
    if (!value) return defaultValue;
    return TextToFloat(*value, decimalSeparator).value_or(defaultValue);
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    // Trim returns a view into OneLine's temporary string; the copy is made before that temporary
    // goes away at the end of the statement.
    const std::string sectionName(Trim(OneLine(section)));
    const std::string keyName(Trim(OneLine(key)));
    const std::string text(Trim(OneLine(value)));
    std::size_t header = FindSection(sectionName);
    if (header == npos) {
        // A new section is set off by one empty line, unless the file is empty or already ends
        // with a blank line.
        if (!lines_.empty() && !Trim(lines_.back().raw).empty()) lines_.push_back(Line{});
        Line sectionLine;
        sectionLine.kind = Line::Kind::Section;
        sectionLine.name = sectionName;
        sectionLine.raw = "[" + sectionLine.name + "]";
        lines_.push_back(std::move(sectionLine));
        header = lines_.size() - 1;
    }
    if (const std::size_t index = FindKey(header, keyName); index != npos) {
        // The key keeps its place and its spelling.
        lines_[index].raw = KeyLine(lines_[index].name, text);
        return;
    }
    // After the section's last non-blank line, so a blank separator stays last.
    std::size_t insertAt = SectionEnd(header);
    while (insertAt > header + 1 && Trim(lines_[insertAt - 1].raw).empty()) --insertAt;
    // With the header at 3, a key at 4, a blank line at 5 and the next header at 6, insertAt goes
    // from 6 back to 5 and the new key lands before the blank.
    Line keyLine;
    keyLine.kind = Line::Kind::Key;
    keyLine.name = keyName;
    keyLine.raw = KeyLine(keyName, text);
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), std::move(keyLine));
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
    WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

void IniFile::WriteFloat(std::string_view section, std::string_view key, double value, char decimalSeparator) {
    WriteString(section, key, FloatToGeneralText(value, decimalSeparator));
}

// Removes the first match only; a later duplicate in the section is then the one Find returns.
void IniFile::DeleteKey(std::string_view section, std::string_view key) {
    const std::size_t index = FindKey(FindSection(section), key);
    if (index != npos) lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(index));
}

// Comments and blank lines up to the next header go with the section.
void IniFile::EraseSection(std::string_view section) {
    const std::size_t header = FindSection(section);
    if (header == npos) return;
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(header),
                 lines_.begin() + static_cast<std::ptrdiff_t>(SectionEnd(header)));
}

std::string FloatToGeneralText(double value, char decimalSeparator) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    // Catches negative zero too, which is written without a sign.
    if (value == 0) return "0";

    auto [negative, digits, exponent] = SignificantDigits(value);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string text = negative ? "-" : "";
    // The exponent is the power of ten of the first digit. Plain notation covers -5 to 14: 0.00001
    // is written out, while 0.0000015 becomes "1.5E-6".
    if (exponent >= 15 || exponent < -5) {
        text += digits[0];
        if (digits.size() > 1) {
            text += decimalSeparator;
            text += digits.substr(1);
        }
        text += 'E';
        text += std::to_string(exponent);
        return text;
    }
    if (exponent < 0) {
        text += '0';
        text += decimalSeparator;
        // Digits "25" with exponent -4 need three zeros after the separator: "0.00025".
        text.append(static_cast<std::size_t>(-exponent - 1), '0');
        text += digits;
        return text;
    }
    // Digits "15" with exponent 3 have four integer places, so two zeros are added for "1500";
    // with exponent 0 they split into "1.5".
    const std::size_t integerDigits = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= integerDigits) {
        text += digits;
        text.append(integerDigits - digits.size(), '0');
    } else {
        text += digits.substr(0, integerDigits);
        text += decimalSeparator;
        text += digits.substr(integerDigits);
    }
    return text;
}

std::optional<double> TextToFloat(std::string_view text, char decimalSeparator) {
    text = Trim(text);
    // from_chars takes only '.' as separator and no leading '+', so the number is rebuilt in that
    // form: "+2,5e3" with ',' becomes "2.5e3".
    std::string normal;
    normal.reserve(text.size());
    std::size_t pos = 0;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        if (text[pos] == '-') normal += '-';
        ++pos;
    }
    bool anyDigit = false;
    bool separatorSeen = false;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c >= '0' && c <= '9') {
            normal += c;
            anyDigit = true;
        } else if (c == decimalSeparator && !separatorSeen) {
            normal += '.';
            separatorSeen = true;
        } else {
            break;
        }
    }
    // Refuses empty text, a lone sign or a lone separator; ".5" and "5." pass.
    if (!anyDigit) return std::nullopt;
    if (pos < text.size()) {
        if (text[pos] != 'e' && text[pos] != 'E') return std::nullopt;
        normal += 'e';
        ++pos;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) normal += text[pos++];
        const std::size_t digitsStart = pos;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') normal += text[pos++];
        // An exponent needs at least one digit and must end the text, so "2E" and "2E5x" are
        // refused.
        if (pos == digitsStart || pos != text.size()) return std::nullopt;
    }
    double value = 0;
    const auto result = std::from_chars(normal.data(), normal.data() + normal.size(), value);
    // A value out of double's range, such as "1E400", also gives nullopt.
    if (result.ec != std::errc() || result.ptr != normal.data() + normal.size()) return std::nullopt;
    return value;
}

}  // namespace glimra::platform
