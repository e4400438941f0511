/*
 * Parses a PE image held in memory far enough to find its resources, then answers lookups from the
 * same bytes. FromBytes checks the headers once and records the sections. Each later lookup gets
 * the resource tree through Tree() and BytesAtRva(), which turn image addresses into file offsets,
 * and descends it with one FindEntry call per level. The spans handed out point into image_, so
 * they must not outlive the library that holds those bytes.
 */
#include "platform/PeResourceLibrary.h"

#include <fstream>
#include <system_error>

namespace glimra::platform {
namespace {

// Larger files are no resource library of ours; refusing them keeps a stray
// path from reading gigabytes into memory.
constexpr std::uintmax_t kMaximumFileSize = 1u << 30;
// The loader of Windows refuses images with more sections.
constexpr std::uint16_t kMaximumSections = 96;
constexpr std::uint16_t kMagicPe32 = 0x10B;
constexpr std::uint16_t kMagicPe32Plus = 0x20B;
constexpr std::uint32_t kResourceDirectoryIndex = 2;
constexpr std::uint32_t kHighBit = 0x80000000u;

// Little-endian reads that fail instead of reading past the end.
struct ByteView {
    std::span<const std::uint8_t> bytes;

    // Subtracts instead of adding, so a huge offset plus size cannot wrap round and pass. With 10
    // bytes, (8, 2) fits, while (8, 3) fails because 3 is more than 10 - 8.
    bool Has(std::uint64_t offset, std::uint64_t size) const {
        return offset <= bytes.size() && size <= bytes.size() - offset;
    }
    std::optional<std::uint16_t> U16(std::uint64_t offset) const {
        if (!Has(offset, 2)) return std::nullopt;
        return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
    }
    std::optional<std::uint32_t> U32(std::uint64_t offset) const {
        if (!Has(offset, 4)) return std::nullopt;
        return static_cast<std::uint32_t>(bytes[offset]) | (static_cast<std::uint32_t>(bytes[offset + 1]) << 8) |
               (static_cast<std::uint32_t>(bytes[offset + 2]) << 16) |
               (static_cast<std::uint32_t>(bytes[offset + 3]) << 24);
    }
};

// Folds ASCII and Latin-1 letters only. 0xF7 is the division sign, and subtracting 0x20 would turn
// it into the multiplication sign; 0xFF is left out because its capital lies outside Latin-1.
char16_t FoldChar(char16_t c) {
    if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - u'a' + u'A');
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char16_t>(c - 0x20);
    return c;
}

// The name stored at offset of the resource tree equals name, ignoring case.
bool StoredNameEquals(const ByteView& tree, std::uint32_t offset, std::u16string_view name) {
    // A stored name is a 16-bit count followed by that many UTF-16 units, without a terminator.
    // The range check covers all of them at once, which is why the loop may dereference U16
    // untested.
    const auto length = tree.U16(offset);
    if (!length || *length != name.size() || !tree.Has(offset + 2ull, 2ull * *length)) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto unit = static_cast<char16_t>(*tree.U16(offset + 2 + 2 * i));
        if (FoldChar(unit) != FoldChar(name[i])) return false;
    }
    return true;
}

}  // namespace

std::optional<PeResourceLibrary> PeResourceLibrary::Load(const std::filesystem::path& nativePath) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(nativePath, ec)) return std::nullopt;
    const std::uintmax_t size = std::filesystem::file_size(nativePath, ec);
    if (ec || size > kMaximumFileSize) return std::nullopt;
    std::ifstream in(nativePath, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // A file that shrank after its size was taken gives a short read, which sets the stream's fail
    // state and ends here.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        return std::nullopt;
    return FromBytes(std::move(bytes));
}

std::optional<PeResourceLibrary> PeResourceLibrary::FromBytes(std::vector<std::uint8_t> image) {
    PeResourceLibrary library;
    library.image_ = std::move(image);
    // The view must be made after the move, from the vector that keeps the bytes.
    const ByteView file{library.image_};

    // The DOS header takes 64 bytes and its last field, at 0x3C, holds the offset of the PE
    // signature, so the U32 read below cannot fail.
    if (!file.Has(0, 64) || file.bytes[0] != 'M' || file.bytes[1] != 'Z') return std::nullopt;
    const std::uint64_t peOffset = *file.U32(0x3C);
    // 24 bytes are the 4-byte signature and the 20-byte file header; this one check covers the
    // dereferenced header reads that follow.
    if (!file.Has(peOffset, 24) || *file.U32(peOffset) != 0x00004550u) return std::nullopt;  // "PE\0\0"

    const std::uint64_t fileHeader = peOffset + 4;
    library.machine_ = *file.U16(fileHeader);
    const std::uint16_t sectionCount = *file.U16(fileHeader + 2);
    const std::uint16_t optionalSize = *file.U16(fileHeader + 16);
    if (sectionCount > kMaximumSections) return std::nullopt;

    const std::uint64_t optional = fileHeader + 20;
    if (!file.Has(optional, optionalSize)) return std::nullopt;
    // Limiting the view to the declared size makes a directory entry beyond it read as missing,
    // instead of picking up bytes of the section table.
    const ByteView header{file.bytes.subspan(optional, optionalSize)};
    const auto magic = header.U16(0);
    if (!magic || (*magic != kMagicPe32 && *magic != kMagicPe32Plus)) return std::nullopt;
    library.is64Bit_ = *magic == kMagicPe32Plus;
    // PE32+ has wider fields ahead of the directory count, hence the two offsets. The resource
    // entry then lies at 92 + 4 + 16 = 112 for PE32 and at 128 for PE32+.
    const std::uint64_t countOffset = library.is64Bit_ ? 108 : 92;
    const auto directoryCount = header.U32(countOffset);
    if (!directoryCount) return std::nullopt;
    // With a count of 2 or less there is no resource entry. The image still loads, both resource
    // fields stay 0 and every lookup comes back empty.
    if (*directoryCount > kResourceDirectoryIndex) {
        const std::uint64_t entry = countOffset + 4 + 8ull * kResourceDirectoryIndex;
        const auto rva = header.U32(entry);
        const auto size = header.U32(entry + 4);
        if (!rva || !size) return std::nullopt;
        library.resourceRva_ = *rva;
        library.resourceSize_ = *size;
    }

    const std::uint64_t table = optional + optionalSize;
    if (!file.Has(table, 40ull * sectionCount)) return std::nullopt;
    for (std::uint16_t i = 0; i < sectionCount; ++i) {
        const std::uint64_t at = table + 40ull * i;
        // Within the 40-byte section header, 12 holds the virtual address, 16 the size of the data
        // in the file and 20 its file offset, in the order of the Section fields.
        Section section{*file.U32(at + 12), *file.U32(at + 16), *file.U32(at + 20)};
        // A section whose data lies past the end means a truncated file.
        if (section.rawSize != 0 && !file.Has(section.rawOffset, section.rawSize)) return std::nullopt;
        library.sections_.push_back(section);
    }

    // An image may have no resources, but one that declares them must hold at least the 16-byte
    // root directory in a section. An address with size 0 is refused too, since Tree() then
    // returns nothing.
    if (library.resourceRva_ != 0 || library.resourceSize_ != 0) {
        const auto tree = library.Tree();
        if (!tree || tree->size() < 16) return std::nullopt;
    }
    return library;
}

std::optional<std::span<const std::uint8_t>> PeResourceLibrary::BytesAtRva(std::uint32_t rva,
                                                                            std::uint32_t size) const {
    for (const Section& section : sections_) {
        if (rva < section.virtualAddress) continue;
        // Widened to 64 bits so that offset + size cannot wrap. For a section at address 0x2000
        // with file offset 0x600, RVA 0x2010 gives offset 0x10 and file position 0x610. The limit
        // is the size in the file, so addresses that exist only in memory are not found.
        const std::uint64_t offset = static_cast<std::uint64_t>(rva) - section.virtualAddress;
        if (offset + size > section.rawSize) continue;
        return std::span<const std::uint8_t>(image_).subspan(section.rawOffset + offset, size);
    }
    return std::nullopt;
}

std::optional<std::span<const std::uint8_t>> PeResourceLibrary::Tree() const {
    if (resourceSize_ == 0) return std::nullopt;
    return BytesAtRva(resourceRva_, resourceSize_);
}

std::optional<std::uint32_t> PeResourceLibrary::FindEntry(std::span<const std::uint8_t> treeBytes,
                                                          std::uint32_t directoryOffset, const ResourceKey* key) {
    const ByteView tree{treeBytes};
    // A directory is a 16-byte header, with its two counts at 12 and 14, followed by 8-byte
    // entries, named ones first. The scan is linear and does not depend on the entries being
    // sorted; an entry past the end of the tree stops it with nothing.
    const auto named = tree.U16(directoryOffset + 12ull);
    const auto numbered = tree.U16(directoryOffset + 14ull);
    if (!named || !numbered) return std::nullopt;
    const std::uint32_t count = static_cast<std::uint32_t>(*named) + *numbered;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint64_t entry = directoryOffset + 16ull + 8ull * i;
        const auto name = tree.U32(entry);
        const auto data = tree.U32(entry + 4);
        if (!name || !data) return std::nullopt;
        // A null key takes the first entry whatever its name, which is how Find picks the first
        // language.
        if (!key) return *data;
        // The high bit of the name field marks the rest as the tree offset of a stored name;
        // otherwise the field is a numeric ID.
        const bool isName = (*name & kHighBit) != 0;
        if (const auto* id = std::get_if<std::uint16_t>(key)) {
            if (!isName && *name == *id) return *data;
        } else if (isName && StoredNameEquals(tree, *name & ~kHighBit, std::get<std::u16string>(*key))) {
            return *data;
        }
    }
    return std::nullopt;
}

std::optional<std::span<const std::uint8_t>> PeResourceLibrary::Find(const ResourceKey& type,
                                                                      const ResourceKey& name) const {
    // The tree has exactly three levels: type, name, language. Walking a fixed
    // depth means a directory that points back at itself cannot loop.
    const auto treeBytes = Tree();
    if (!treeBytes) return std::nullopt;
    const auto typeEntry = FindEntry(*treeBytes, 0, &type);
    // In the data field the high bit marks a subdirectory. It must be set on the type and name
    // levels and clear on the language level, where the value is the offset of a data entry.
    if (!typeEntry || !(*typeEntry & kHighBit)) return std::nullopt;
    const auto nameEntry = FindEntry(*treeBytes, *typeEntry & ~kHighBit, &name);
    if (!nameEntry || !(*nameEntry & kHighBit)) return std::nullopt;
    const auto languageEntry = FindEntry(*treeBytes, *nameEntry & ~kHighBit, nullptr);
    if (!languageEntry || (*languageEntry & kHighBit)) return std::nullopt;

    const ByteView tree{*treeBytes};
    const auto rva = tree.U32(*languageEntry);
    const auto size = tree.U32(*languageEntry + 4ull);
    if (!rva || !size) return std::nullopt;
    // The data entry holds an image address, not a tree offset, so the bytes may even lie in
    // another section.
    return BytesAtRva(*rva, *size);
}

std::optional<std::span<const std::uint8_t>> PeResourceLibrary::RawData(std::u16string_view name) const {
    // At most five digits get through, so id stays below 100000 and cannot overflow. "#123" looks
    // up ID 123, while "#70000" (above 0xFFFF) and "#12a" are looked up as ordinary names.
    if (name.size() > 1 && name.size() <= 6 && name.front() == u'#') {
        std::uint32_t id = 0;
        bool digits = true;
        for (char16_t c : name.substr(1)) {
            if (c < u'0' || c > u'9') {
                digits = false;
                break;
            }
            id = id * 10 + (c - u'0');
        }
        if (digits && id <= 0xFFFF) return Find(ResourceTypeRcData, static_cast<std::uint16_t>(id));
    }
    return Find(ResourceTypeRcData, std::u16string(name));
}

std::optional<std::u16string> PeResourceLibrary::String(std::uint32_t id) const {
    if (id > 0xFFFF) return std::nullopt;
    // Strings are stored in blocks of 16, and block IDs start at 1. String 100 is in block 6 + 1 =
    // 7, at entry 4.
    const auto block = Find(ResourceTypeString, static_cast<std::uint16_t>((id >> 4) + 1));
    if (!block) return std::nullopt;
    const ByteView view{*block};
    std::uint64_t offset = 0;
    // A block has no index, so the entries before the wanted one must be stepped over by their
    // lengths. The wanted index is at most 15, so the loop ends within 16 rounds, or sooner where
    // the block runs out.
    for (std::uint32_t index = 0;; ++index) {
        const auto length = view.U16(offset);
        if (!length || !view.Has(offset + 2, 2ull * *length)) return std::nullopt;
        if (index == (id & 15)) {
            std::u16string text(*length, u'\0');
            for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char16_t>(*view.U16(offset + 2 + 2 * i));
            return text;
        }
        offset += 2 + 2ull * *length;
    }
}

}  // namespace glimra::platform
