#include "ResourceLibraryWriter.h"

#include <fstream>

#include "platform/Ansi.h"

namespace glimra::test {

namespace {

constexpr std::uint32_t SectionRva = 0x1000;
constexpr std::uint32_t SectionFileOffset = 0x200;

struct Bytes {
    std::vector<std::uint8_t> data;
    void U16(std::uint16_t v) {
        data.push_back(static_cast<std::uint8_t>(v));
        data.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    void U32(std::uint32_t v) {
        U16(static_cast<std::uint16_t>(v));
        U16(static_cast<std::uint16_t>(v >> 16));
    }
    void PutU32(std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) data[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    void PutU16(std::size_t at, std::uint16_t v) {
        data[at] = static_cast<std::uint8_t>(v);
        data[at + 1] = static_cast<std::uint8_t>(v >> 8);
    }
    void Align(std::size_t n) {
        while (data.size() % n) data.push_back(0);
    }
};

// One leaf of the tree: an ID or a name, with its bytes.
struct Leaf {
    bool named = false;
    std::uint16_t id = 0;
    std::u16string name;
    std::vector<std::uint8_t> bytes;
};

void DirectoryHeader(Bytes& tree, std::uint16_t named, std::uint16_t numbered) {
    for (int i = 0; i < 3; ++i) tree.U32(0);  // characteristics, time stamp, version
    tree.U16(named);
    tree.U16(numbered);
}

}  // namespace

ResourceLibraryWriter& ResourceLibraryWriter::String(std::uint32_t id, const std::string& text) {
    strings_[id] = platform::Utf8ToUtf16(text);
    return *this;
}

ResourceLibraryWriter& ResourceLibraryWriter::RawData(const std::string& name, std::vector<std::uint8_t> bytes) {
    rawData_[platform::Utf8ToUtf16(name)] = std::move(bytes);
    return *this;
}

std::vector<std::uint8_t> ResourceLibraryWriter::Build() const {
    // Leaves of type 6: string blocks of 16 counted UTF-16 strings.
    std::map<std::uint16_t, std::vector<std::u16string>> blocks;
    for (const auto& [id, text] : strings_) {
        auto& block = blocks[static_cast<std::uint16_t>((id >> 4) + 1)];
        block.resize(16);
        block[id & 15] = text;
    }
    std::vector<Leaf> stringLeaves;
    for (const auto& [blockId, block] : blocks) {
        Bytes b;
        for (const std::u16string& s : block) {
            b.U16(static_cast<std::uint16_t>(s.size()));
            for (char16_t c : s) b.U16(c);
        }
        stringLeaves.push_back({false, blockId, {}, std::move(b.data)});
    }
    std::vector<Leaf> rawLeaves;
    for (const auto& [name, bytes] : rawData_) rawLeaves.push_back({true, 0, name, bytes});

    std::vector<std::pair<std::uint16_t, const std::vector<Leaf>*>> types;
    if (!stringLeaves.empty()) types.push_back({6, &stringLeaves});
    if (!rawLeaves.empty()) types.push_back({10, &rawLeaves});

    // Tree: root, one directory per type, one language directory per leaf,
    // data entries, names, then the data itself.
    Bytes tree;
    DirectoryHeader(tree, 0, static_cast<std::uint16_t>(types.size()));
    std::vector<std::size_t> typeEntryAt;
    for (const auto& type : types) {
        typeEntryAt.push_back(tree.data.size());
        tree.U32(type.first);
        tree.U32(0);
    }
    struct Fixup {
        std::size_t nameField, dataField;
        const Leaf* leaf;
    };
    std::vector<Fixup> fixups;
    for (std::size_t t = 0; t < types.size(); ++t) {
        tree.PutU32(typeEntryAt[t] + 4, 0x80000000u | static_cast<std::uint32_t>(tree.data.size()));
        const auto& leaves = *types[t].second;
        const bool named = !leaves.empty() && leaves.front().named;
        DirectoryHeader(tree, named ? static_cast<std::uint16_t>(leaves.size()) : 0,
                        named ? 0 : static_cast<std::uint16_t>(leaves.size()));
        for (const Leaf& leaf : leaves) {
            fixups.push_back({tree.data.size(), tree.data.size() + 4, &leaf});
            tree.U32(leaf.named ? 0 : leaf.id);
            tree.U32(0);
        }
    }
    std::vector<std::size_t> dataEntryAt(fixups.size());
    for (std::size_t i = 0; i < fixups.size(); ++i) {
        tree.PutU32(fixups[i].dataField, 0x80000000u | static_cast<std::uint32_t>(tree.data.size()));
        DirectoryHeader(tree, 0, 1);
        tree.U32(0);  // language neutral
        tree.U32(0);
        dataEntryAt[i] = tree.data.size() - 4;
    }
    std::vector<std::size_t> dataEntry(fixups.size());
    for (std::size_t i = 0; i < fixups.size(); ++i) {
        dataEntry[i] = tree.data.size();
        tree.PutU32(dataEntryAt[i], static_cast<std::uint32_t>(tree.data.size()));
        tree.U32(0);  // RVA, below
        tree.U32(static_cast<std::uint32_t>(fixups[i].leaf->bytes.size()));
        tree.U32(0);
        tree.U32(0);
    }
    for (const Fixup& f : fixups) {
        if (!f.leaf->named) continue;
        tree.PutU32(f.nameField, 0x80000000u | static_cast<std::uint32_t>(tree.data.size()));
        tree.U16(static_cast<std::uint16_t>(f.leaf->name.size()));
        for (char16_t c : f.leaf->name) tree.U16(c);
    }
    const std::size_t treeSize = tree.data.size();
    for (std::size_t i = 0; i < fixups.size(); ++i) {
        tree.Align(8);
        tree.PutU32(dataEntry[i], SectionRva + static_cast<std::uint32_t>(tree.data.size()));
        tree.data.insert(tree.data.end(), fixups[i].leaf->bytes.begin(), fixups[i].leaf->bytes.end());
    }
    tree.Align(0x200);

    Bytes file;
    file.data.assign(SectionFileOffset, 0);
    file.data[0] = 'M';
    file.data[1] = 'Z';
    file.PutU32(0x3C, 0x40);
    file.PutU32(0x40, 0x00004550u);
    const std::size_t header = 0x44;
    file.PutU16(header, 0x8664);    // machine
    file.PutU16(header + 2, 1);     // sections
    file.PutU16(header + 16, 240);  // optional header size
    file.PutU16(header + 18, 0x2022);
    const std::size_t optional = header + 20;
    file.PutU16(optional, 0x20B);
    file.PutU32(optional + 108, 16);  // data directories
    file.PutU32(optional + 112 + 16, SectionRva);
    file.PutU32(optional + 112 + 20, static_cast<std::uint32_t>(treeSize));
    const std::size_t section = optional + 240;
    const char name[8] = {'.', 'r', 's', 'r', 'c', 0, 0, 0};
    for (int i = 0; i < 8; ++i) file.data[section + i] = static_cast<std::uint8_t>(name[i]);
    file.PutU32(section + 8, static_cast<std::uint32_t>(tree.data.size()));
    file.PutU32(section + 12, SectionRva);
    file.PutU32(section + 16, static_cast<std::uint32_t>(tree.data.size()));
    file.PutU32(section + 20, SectionFileOffset);
    file.data.insert(file.data.end(), tree.data.begin(), tree.data.end());
    return file.data;
}

void ResourceLibraryWriter::Save(const std::filesystem::path& file) const {
    std::filesystem::create_directories(file.parent_path());
    const auto bytes = Build();
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace glimra::test
