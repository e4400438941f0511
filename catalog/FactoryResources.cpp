/*
 * Reads texts, numbers, counts and raw bytes from one resource library, opened when the pass is
 * constructed. The number readers build on the text reader, so an unloaded library or a missing id
 * reaches them as an empty text and comes out as -1, or as 0 for a count.
 */
#include "catalog/FactoryResources.h"

#include <algorithm>

#include "platform/Ansi.h"
#include "platform/IntegerText.h"
#include "platform/WinPath.h"

namespace glimra::catalog {

FactoryResourcePass::FactoryResourcePass(std::string_view windowsPath)
    : library_(platform::PeResourceLibrary::Load(platform::MapPath(windowsPath))) {}

std::string FactoryResourcePass::ReadStringResource(int id) const {
    // A negative id has to stop here, since the cast below would turn -1 into 4294967295.
    if (!library_ || id < 0) return {};
    const auto text = library_->String(static_cast<std::uint32_t>(id));
    if (!text) return {};
    // The buffer holds the terminator too, so one character less fits.
    constexpr std::size_t kRoom = StringBufferChars - 1;
    return platform::Utf16ToAnsi(std::u16string_view(*text).substr(0, kRoom));
}

int FactoryResourcePass::ReadStringResourceInt(int id) const {
    return StringResourceToInt(ReadStringResource(id));
}

int FactoryResourcePass::ReadListCount(int id) const {
    // A stored "1500" gives 1000, and the -1 of a missing count becomes 0.
    return std::clamp(ReadStringResourceInt(id), 0, FactoryListCapacity);
}

std::optional<std::vector<std::uint8_t>> FactoryResourcePass::ReadRawData(std::string_view name) const {
    if (!library_ || name.empty()) return std::nullopt;
    const auto bytes = library_->RawData(platform::AnsiToUtf16(name));
    if (!bytes) return std::nullopt;
    return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
}

int StringResourceToInt(std::string_view text) { return platform::StrToIntDef(text, -1); }

}  // namespace glimra::catalog
