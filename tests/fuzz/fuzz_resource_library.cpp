// The factory resource library, read without loading it: any bytes give a
// library or nothing, and every look-up of a library answers within its bytes.
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "platform/PeResourceLibrary.h"

using namespace glimra::platform;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto library = PeResourceLibrary::FromBytes(std::vector<std::uint8_t>(data, data + size));
    if (!library) return 0;
    for (std::uint32_t id : {0u, 1u, 15u, 16u, 100u, 4095u, 65535u}) (void)library->String(id);
    for (const char16_t* name : {u"#1", u"#101", u"STONES", u"stones", u"#65535", u"#", u""}) {
        if (const auto bytes = library->RawData(name)) {
            // Touch every byte: ASan reports a span reaching past the image.
            unsigned sum = 0;
            for (std::uint8_t b : *bytes) sum += b;
            (void)sum;
        }
    }
    (void)library->Find(ResourceTypeRcData, std::uint16_t{1});
    (void)library->Find(std::u16string(u"PNG"), std::u16string(u"LOGO"));
    return 0;
}
