// The host's SVG reader: any text reads into a document or raises HostError,
// and a document read writes to SVG that reads again.
#include <memory>
#include <string>

#include "FuzzInput.h"
#include "drawhost/Application.h"
#include "drawhost/Document.h"
#include "drawhost/SvgReader.h"
#include "drawhost/SvgWriter.h"
#include "hostapi/HostError.h"

using namespace glimra::drawhost;

namespace {

Application& App() {
    static const std::shared_ptr<Application> app = Application::Create();
    return *app;
}

// Reads into a fresh document and, when written is given, writes it out;
// false when the reader refused the text. Anything else the reader or the
// writer raises is a fault.
bool ReadInto(const std::string& text, std::string* written) {
    Application& app = App();
    const std::shared_ptr<Document> document = app.NewDocument();
    bool read = true;
    try {
        ReadSvgText(text, *document, "fuzz.svg");
    } catch (const glimra::hostapi::HostError&) {
        read = false;
    }
    if (read && written) *written = WriteSvgText(*document);
    app.CloseDocument(document);
    return read;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string written;
    if (!ReadInto(std::string(glimra::fuzz::AsText(data, size)), &written)) return 0;
    glimra::fuzz::Require(ReadInto(written, nullptr), "a written SVG reads again");
    return 0;
}
