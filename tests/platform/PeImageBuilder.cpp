/*
 * Assembles a small Windows DLL image in memory, with a single .rsrc section that holds the given
 * resources. BuildPeImage lays out the headers, appends the tree made by BuildTree, and then goes
 * back to fill in the sizes and addresses that are known only by then. It records where the parts
 * lie, so that a caller can patch them with PutU16 and PutU32. Links inside the tree are offsets
 * from its start, but data entries hold addresses in the loaded image, so BuildTree needs the
 * section's address.
 */
#include "PeImageBuilder.h"

namespace glimra::test {
namespace {

constexpr std::uint32_t kFileAlignment = 0x200;
// The section's address once loaded, which differs from its place in the file: the headers fit
// into the first 0x200 bytes, so the tree begins at file offset 0x200.
constexpr std::uint32_t kSectionRva = 0x1000;

void Align(std::vector<std::uint8_t>& bytes, std::size_t alignment) {
    // Rounds the size up and fills with zeros: 432 bytes at alignment 512 become 512, and a size
    // that already fits stays as it is.
    bytes.resize((bytes.size() + alignment - 1) / alignment * alignment, 0);
}

void Append16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    // The low byte goes first, as PE files are little-endian.
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Append32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Append16(out, static_cast<std::uint16_t>(v));
    Append16(out, static_cast<std::uint16_t>(v >> 16));
}

void Set32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    // Overwrites four bytes that must already exist; unlike PutU32, this does not check the range.
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

bool IsName(const platform::ResourceKey& key) { return std::holds_alternative<std::u16string>(key); }

// Directory layout: root, then one directory per type, then one per name
// (each with one language entry), then names, data entries and data.
std::vector<std::uint8_t> BuildTree(const std::vector<BuiltResource>& resources, std::uint32_t sectionRva,
                                    std::vector<std::size_t>& dataEntryOffsets) {
    std::vector<std::vector<const BuiltResource*>> types;
    for (const BuiltResource& r : resources) {
        // A new group starts whenever the type changes, so resources of one type must stand next
        // to each other in the input. Entries are written in the order given, and the format
        // expects names before numbers, each sorted, so the caller has to supply them that way.
        if (types.empty() || types.back().front()->type != r.type) types.emplace_back();
        types.back().push_back(&r);
    }
    // A directory is a 16-byte header and 8 bytes per entry. One type with two resources gives a
    // root of 24 bytes, a type directory at 24, language directories at 56 and 80, and a total of
    // 104.
    const auto directorySize = [](std::size_t entries) { return 16 + 8 * entries; };
    std::size_t size = directorySize(types.size());
    std::vector<std::size_t> typeDirs, nameDirs, langDirs;
    for (const auto& t : types) {
        typeDirs.push_back(size);
        size += directorySize(t.size());
    }
    for (const auto& t : types)
        for (std::size_t i = 0; i < t.size(); ++i) {
            langDirs.push_back(size);
            size += directorySize(1);
        }
    // All directories have their place by now, so names, data entries and data can be appended
    // without moving them.
    std::vector<std::uint8_t> tree(size, 0);
    auto writeDirectory = [&](std::size_t at, const std::vector<const platform::ResourceKey*>& keys) {
        std::uint16_t named = 0, numbered = 0;
        for (const auto* key : keys) (IsName(*key) ? named : numbered)++;
        // The header keeps the count of named entries at offset 12 and that of numbered ones at
        // 14, both little-endian.
        tree[at + 12] = static_cast<std::uint8_t>(named);
        tree[at + 13] = static_cast<std::uint8_t>(named >> 8);
        tree[at + 14] = static_cast<std::uint8_t>(numbered);
        tree[at + 15] = static_cast<std::uint8_t>(numbered >> 8);
    };
    auto appendName = [&](const std::u16string& name) {
        // The offset is taken before anything is added. A name is stored as its length and its
        // characters, with no terminator.
        const std::size_t at = tree.size();
        Append16(tree, static_cast<std::uint16_t>(name.size()));
        for (char16_t c : name) Append16(tree, c);
        Align(tree, 4);
        return static_cast<std::uint32_t>(at);
    };
    auto keyField = [&](const platform::ResourceKey& key) {
        if (const auto* id = std::get_if<std::uint16_t>(&key)) return static_cast<std::uint32_t>(*id);
        // A number fits into the field itself; for a name the field holds the offset of the text,
        // and the top bit marks it as such.
        return appendName(std::get<std::u16string>(key)) | 0x80000000u;
    };

    std::vector<const platform::ResourceKey*> typeKeys;
    for (const auto& t : types) typeKeys.push_back(&t.front()->type);
    writeDirectory(0, typeKeys);
    std::size_t lang = 0;
    std::vector<std::pair<std::size_t, const BuiltResource*>> dataEntries;  // lang dir entry field, resource
    for (std::size_t ti = 0; ti < types.size(); ++ti) {
        // keyField may enlarge the tree and move its storage. Set32 takes the vector and an
        // offset, so it still writes to the right place.
        Set32(tree, 16 + 8 * ti, keyField(types[ti].front()->type));
        // The top bit says that the link leads to another directory and not to a data entry.
        Set32(tree, 16 + 8 * ti + 4, static_cast<std::uint32_t>(typeDirs[ti]) | 0x80000000u);
        std::vector<const platform::ResourceKey*> nameKeys;
        for (const auto* r : types[ti]) nameKeys.push_back(&r->name);
        writeDirectory(typeDirs[ti], nameKeys);
        // langDirs is one flat list over all types, so lang keeps counting while ni starts again
        // for each type.
        for (std::size_t ni = 0; ni < types[ti].size(); ++ni, ++lang) {
            const std::size_t entry = typeDirs[ti] + 16 + 8 * ni;
            Set32(tree, entry, keyField(types[ti][ni]->name));
            Set32(tree, entry + 4, static_cast<std::uint32_t>(langDirs[lang]) | 0x80000000u);
            tree[langDirs[lang] + 14] = 1;  // one numbered entry: the language
            // 0x409 is the language identifier for US English.
            Set32(tree, langDirs[lang] + 16, 0x409);
            // The link half of the language entry, at 16 + 4, stays open until the position of its
            // data entry is known.
            dataEntries.emplace_back(langDirs[lang] + 20, types[ti][ni]);
        }
    }
    for (auto& [field, resource] : dataEntries) {
        Align(tree, 4);
        const std::size_t entry = tree.size();
        dataEntryOffsets.push_back(entry);
        tree.resize(tree.size() + 16, 0);
        Set32(tree, field, static_cast<std::uint32_t>(entry));
        const std::size_t data = tree.size();
        tree.insert(tree.end(), resource->data.begin(), resource->data.end());
        // The reader expects an image address here, not a tree offset: data at tree offset 0x100
        // is recorded as 0x1100.
        Set32(tree, entry, sectionRva + static_cast<std::uint32_t>(data));
        Set32(tree, entry + 4, static_cast<std::uint32_t>(resource->data.size()));
    }
    return tree;
}

}  // namespace

void BuiltPeImage::PutU16(std::size_t offset, std::uint16_t value) {
    // at() throws when the offset lies outside the image, so a wrong offset cannot write past the
    // end.
    bytes.at(offset) = static_cast<std::uint8_t>(value);
    bytes.at(offset + 1) = static_cast<std::uint8_t>(value >> 8);
}

void BuiltPeImage::PutU32(std::size_t offset, std::uint32_t value) {
    PutU16(offset, static_cast<std::uint16_t>(value));
    PutU16(offset + 2, static_cast<std::uint16_t>(value >> 16));
}

std::uint32_t BuiltPeImage::GetU32(std::size_t offset) const {
    // The top byte is made unsigned before the shift, because a value from 0x80 up would not fit a
    // signed int when shifted by 24.
    return bytes.at(offset) | (bytes.at(offset + 1) << 8) | (bytes.at(offset + 2) << 16) |
           (static_cast<std::uint32_t>(bytes.at(offset + 3)) << 24);
}

BuiltPeImage BuildPeImage(bool is64Bit, const std::vector<BuiltResource>& resources) {
    BuiltPeImage image;
    std::vector<std::uint8_t>& out = image.bytes;
    out.assign(64, 0);
    out[0] = 'M';
    out[1] = 'Z';
    image.peHeaderOffset = 0x80;
    Set32(out, 0x3C, static_cast<std::uint32_t>(image.peHeaderOffset));
    out.resize(image.peHeaderOffset, 0);
    Append32(out, 0x00004550);
    // The fixed fields take 112 or 96 bytes, and 16 data directories of 8 bytes follow: 112 + 128
    // = 240 and 96 + 128 = 224.
    const std::uint16_t optionalSize = is64Bit ? 240 : 224;
    Append16(out, is64Bit ? 0x8664 : 0x014C);  // machine
    Append16(out, 1);                            // sections
    Append32(out, 0);
    Append32(out, 0);
    Append32(out, 0);
    Append16(out, optionalSize);
    Append16(out, 0x2102);  // DLL, executable
    image.optionalHeaderOffset = out.size();
    out.resize(out.size() + optionalSize, 0);
    const std::size_t opt = image.optionalHeaderOffset;
    out[opt] = 0x0B;
    out[opt + 1] = is64Bit ? 0x02 : 0x01;
    // The number of data directories is the last fixed field, right before the directories
    // themselves.
    const std::size_t countOffset = opt + (is64Bit ? 108 : 92);
    Set32(out, countOffset, 16);
    image.sectionTableOffset = out.size();
    out.resize(out.size() + 40, 0);
    Align(out, kFileAlignment);

    const std::vector<std::uint8_t> tree = BuildTree(resources, kSectionRva, image.dataEntryOffsets);
    image.resourceTreeOffset = out.size();
    image.resourceRva = kSectionRva;
    out.insert(out.end(), tree.begin(), tree.end());
    // BuildTree counts from the start of the tree; adding its position turns these into file
    // offsets.
    for (std::size_t& offset : image.dataEntryOffsets) offset += image.resourceTreeOffset;
    Align(out, kFileAlignment);
    // Taken after the alignment, so it includes the padding, whereas the section's size in memory
    // is that of the tree alone.
    const std::uint32_t rawSize = static_cast<std::uint32_t>(out.size() - image.resourceTreeOffset);

    const std::size_t section = image.sectionTableOffset;
    const char name[8] = {'.', 'r', 's', 'r', 'c', 0, 0, 0};
    for (int i = 0; i < 8; ++i) out[section + i] = static_cast<std::uint8_t>(name[i]);
    Set32(out, section + 8, static_cast<std::uint32_t>(tree.size()));
    Set32(out, section + 12, kSectionRva);
    Set32(out, section + 16, rawSize);
    Set32(out, section + 20, static_cast<std::uint32_t>(image.resourceTreeOffset));
    // Resources are data directory number 2: past the 4-byte count and two entries of 8 bytes lies
    // the address, and 4 bytes further the size.
    Set32(out, countOffset + 4 + 16, kSectionRva);
    Set32(out, countOffset + 4 + 20, static_cast<std::uint32_t>(tree.size()));
    return image;
}

std::vector<std::uint8_t> StringBlock(const std::vector<std::u16string>& strings) {
    std::vector<std::uint8_t> out;
    // A block has exactly 16 places. Places without a text get a zero length, and texts beyond the
    // sixteenth are left out.
    for (std::size_t i = 0; i < 16; ++i) {
        const std::u16string text = i < strings.size() ? strings[i] : std::u16string();
        Append16(out, static_cast<std::uint16_t>(text.size()));
        for (char16_t c : text) Append16(out, c);
    }
    return out;
}

}  // namespace glimra::test
