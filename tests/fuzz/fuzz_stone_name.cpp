// Stone names on host shapes: any text, narrow or wide, is a stone name or
// not, and a name read as one is the name the plug-in writes for its parts.
#include <cctype>
#include <string>

#include "FuzzInput.h"
#include "shapes/OnePath.h"
#include "shapes/StoneName.h"

using namespace glimra::shapes;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view name = glimra::fuzz::AsText(data, size);
    TOneStone stone;
    (void)ParseStoneName(name, stone);
    std::wstring wide;
    for (std::size_t i = 0; i + 1 < size; i += 2) wide += static_cast<wchar_t>(data[i] | (data[i + 1] << 8));
    (void)ParseStoneName(std::wstring_view(wide), stone);

    const auto parts = ReadStoneNameParts(name);
    if (parts && parts->ID >= 0 && parts->Flags >= 0) {
        std::string upper(name);
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        upper.replace(0, 3, "QX-");
        glimra::fuzz::Require(FormatStoneName(parts->ID, parts->Flags) == upper, "a read name is written the same");
    }
    return 0;
}
