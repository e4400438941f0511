// Settings files: any text parses, every value reads, and a value written
// back never adds a section or a key of its own, whatever it holds.
#include <string>

#include "FuzzInput.h"
#include "platform/IniFile.h"

using glimra::platform::IniFile;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using glimra::fuzz::Require;
    const std::string_view text = glimra::fuzz::AsText(data, size);
    // The first line is the file; the rest the value a control writes.
    const std::size_t split = text.find('\0');
    const std::string_view file = text.substr(0, split);
    const std::string_view value = split == std::string_view::npos ? std::string_view{} : text.substr(split + 1);

    IniFile ini;
    ini.Parse(file);
    for (const std::string& section : ini.SectionNames())
        for (const std::string& key : ini.KeyNames(section)) {
            (void)ini.ReadString(section, key, "");
            (void)ini.ReadInteger(section, key, 0);
            (void)ini.ReadFloat(section, key, 0.0, '.');
            (void)ini.ReadFloat(section, key, 0.0, ',');
        }

    IniFile reread;
    reread.Parse(ini.Text());
    const std::size_t sections = reread.SectionNames().size() + (reread.SectionExists("Settings") ? 0 : 1);
    const std::size_t keys = reread.KeyNames("Settings").size() + (reread.ValueExists("Settings", "Value") ? 0 : 1);
    reread.WriteString("Settings", "Value", value);
    IniFile written;
    written.Parse(reread.Text());
    Require(written.SectionNames().size() == sections, "a written value adds no section");
    Require(written.KeyNames("Settings").size() == keys, "a written value adds no key");
    Require(written.Find("Settings", "Value").has_value(), "a written value reads back");
    return 0;
}
