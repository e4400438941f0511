/*
 * Carries out the texture and model commands on the host's current document. Each command that
 * brings something in goes the same way: a resource is read from the factory library, written to a
 * fixed temporary file and imported by the host from there. The checks and the file writing come
 * before the command group is opened, so a refused command leaves the document as it was. Once the
 * group is open, standard exceptions are caught and the group is closed with whatever was done.
 * ConnectHost runs before HostApplication is used.
 */
#include "editing/TexturesAndModels.h"

#include <exception>
#include <string>

#include "catalog/CatalogUnit.h"
#include "catalog/FactoryResources.h"
#include "catalog/GlimraLib.h"
#include "editing/TexturePicture.h"
#include "hostapi/HostApi.h"
#include "platform/ImageFile.h"
#include "platform/MessageService.h"
#include "platform/PngImage.h"
#include "platform/WinPath.h"
#include "shapes/HostConnection.h"
#include "shapes/HostFrame.h"

namespace glimra::editing {

namespace {

using shapes::HostApplication;

// Widens byte by byte without decoding, which is right only for ASCII text such as the file paths
// and labels passed here.
hostapi::HostString Wide(const std::string& text) { return hostapi::HostString(text.begin(), text.end()); }

// Takes item 1 without a check of its own, so callers first make sure that exactly one shape is
// selected.
hostapi::IVGShapePtr FirstSelectedShape() {
    return HostApplication->SelectionAsShapeGet()->ChildShapesGet()->ItemAt(1);
}

// The bytes of a raw-data resource of the factory library; nothing when
// the library or the resource is missing.
std::optional<std::vector<std::uint8_t>> FactoryResource(const std::string& name) {
    const catalog::FactoryResourcePass pass(catalog::ResourceLibraryPath);
    return pass.ReadRawData(name);
}

bool WriteTemporaryFile(const char* windowsPath, const std::vector<std::uint8_t>& bytes) {
    const std::string path(windowsPath);
    // The folder is everything before the last backslash: "C:\Vorta\temp\temp.png" gives
    // "C:\Vorta\temp". The path passed in must therefore contain a backslash.
    platform::ForceDirectories(path.substr(0, path.find_last_of('\\')));
    try {
        platform::WriteImageFile(platform::MapPath(path), bytes);
    } catch (const std::exception&) {
        return false;
    }
    return platform::FileExists(path);
}

// Group and redraw suspension; unit and anchor mode stay the user's.
shapes::HostFrameOptions TextureFrame(const wchar_t* group, bool suspendRedraw, int redraws) {
    shapes::HostFrameOptions options;
    options.groupName = group;
    options.unit.reset();
    options.anchorMode.reset();
    options.suspendRedraw = suspendRedraw;
    options.redraws = redraws;
    return options;
}

// Does nothing for a shape without a clip container or with an empty one. The contents are first
// taken out and then erased as a range; without the second step they would be left in the document
// as shapes of their own.
void RemoveClipContents(const hostapi::IVGShapePtr& shape) {
    hostapi::IVGPowerClipPtr clip = shape->ClipContainerGet();
    if (!clip || clip->ContentsGet()->CountGet() < 1) return;
    hostapi::IVGShapeRangePtr contents = clip->ContentsTakeOut();
    if (contents && contents->MemberShapesGet()->CountGet() > 0) contents->EraseAll();
}

// The tiled picture written as bitmap data; false when it cannot be made.
bool WriteTexturePicture(const catalog::TOneTexture& texture, int Tiling) {
    const std::optional<std::vector<std::uint8_t>> png = FactoryResource(texture.PNGName);
    if (!png) return false;
    platform::PngImage image;
    try {
        image = platform::PngImage::LoadFromMemory(*png);
    } catch (const std::exception&) {
        return false;
    }
    const std::optional<TexturePicture> picture = TileTexture(image, Tiling);
    if (!picture) {
        // TileTexture gives the same empty result for every refusal. With tiling 0 a one-pixel
        // side is halved to nothing, and a message about size would mislead, so that tiling fails
        // silently.
        if (!image.Empty() && Tiling > 0) platform::GlimraMessage(TextureTooLargeText, platform::MessageIcon::Warning);
        return false;
    }
    // The data is a 24-bit bitmap although the file name ends in .png. FillWithPicture passes
    // BitmapImportFilter explicitly when it imports the file.
    return WriteTemporaryFile(TexturePictureFile, EncodeBmp24(*picture));
}

void FillWithPicture(const hostapi::IVGShapePtr& curve, const catalog::TOneTexture& texture, int Tiling) {
    const hostapi::IVGDocumentPtr document = HostApplication->CurrentDocumentGet();
    hostapi::HostImportSettingsPtr settings = HostApplication->NewImportSettings();
    settings->OptionSet(0);
    document->CurrentLayerGet()->FileImport(Wide(TexturePictureFile), BitmapImportFilter, settings);
    // The picture is found only as the host's current shape after the import, so nothing that
    // changes the selection may come between the two calls.
    hostapi::IVGShapePtr picture = HostApplication->CurrentShapeGet();
    try {
        // The picture becomes a square 10 percent larger than the curve's longer side, so that it
        // reaches past the outline: a curve of 40 x 20 gets a picture of 44 x 44.
        const double side = 1.1 * std::max(curve->WidthGet(), curve->HeightGet());
        picture->ResizeTo(side, side);
        picture->PlaceInsideContainer(curve, hostapi::HostTrue);
    } catch (const std::exception&) {
        // A picture that did not get into the curve is not left lying about.
        try {
            picture->Erase();
        } catch (const std::exception&) {
        }
        // Passing the failure on skips the label, so a curve is not marked with a texture it did
        // not receive. The erase has its own handler so that a second failure does not replace the
        // first.
        throw;
    }
    // Leaves the curve as the only selected shape, so another texture can be set on it straight
    // away.
    document->DeselectAll();
    curve->SelectionAdd();
    curve->LabelSet(Wide(TextureContainerName(texture.ID, Tiling)));
}

}  // namespace

// Tests the indexes, then the selection, then the shape's kind, and only then does any work. The
// kind is read after the count because FirstSelectedShape needs a selected shape.
void SetTexture(int Item, int Tiling) {
    const catalog::TGlimraLib& lib = *catalog::GlimraLib;
    if (lib.TexturesCount() < 1 || Item < 0 || Item >= lib.TexturesCount()) return;
    if (Tiling < 0 || Tiling >= TextureTilingCount) return;
    if (shapes::ConnectHost().SelectedCount != 1) {
        platform::GlimraMessage(SelectOneCurveShapeText, platform::MessageIcon::Warning);
        return;
    }
    if (FirstSelectedShape()->KindGet() != hostapi::ShapeCurve) {
        platform::GlimraMessage(ConvertToCurveText, platform::MessageIcon::Warning);
        return;
    }
    const catalog::TOneTexture texture = lib.GetTexture(Item);
    // The new picture must be on disk before the old contents are removed; otherwise a missing
    // resource or a refused tiling would cost the user the texture already there.
    if (!WriteTexturePicture(texture, Tiling)) return;

    shapes::HostOperationFrame frame(HostApplication, nullptr, TextureFrame(L"Glimra3", true, 1));
    const hostapi::IVGShapePtr curve = FirstSelectedShape();
    try {
        RemoveClipContents(curve);
    } catch (const std::exception&) {
        // The new picture goes in with what could not be taken out.
    }
    try {
        FillWithPicture(curve, texture, Tiling);
    } catch (const std::exception&) {
        // Whatever was done stays inside the one command group.
    }
    frame.Close();
}

// Accepts any kind of shape, unlike SetTexture, since a shape without clip contents is simply left
// alone.
void RemoveTexture() {
    if (shapes::ConnectHost().SelectedCount != 1) {
        platform::GlimraMessage(SelectOneCurveShapeText, platform::MessageIcon::Warning);
        return;
    }
    shapes::HostOperationFrame frame(HostApplication, nullptr, TextureFrame(L"Glimra3", true, 1));
    try {
        RemoveClipContents(FirstSelectedShape());
    } catch (const std::exception&) {
        // The group still closes.
    }
    frame.Close();
}

void ImportModel(int Item) {
    const catalog::TGlimraLib& lib = *catalog::GlimraLib;
    if (Item < 0 || Item >= lib.ModelsCount()) return;
    const std::optional<std::vector<std::uint8_t>> drawing = FactoryResource(lib.GetModel(Item).AIName);
    // A missing resource imports nothing, not even an older file.
    if (!drawing || !WriteTemporaryFile(ModelDrawingFile, *drawing)) return;
    // Only an open document is needed here; the selection does not matter, because the import
    // supplies the shape to be moved.
    if (!shapes::ConnectHost().HasDocument) return;
    hostapi::HostImportSettingsPtr settings = HostApplication->NewImportSettings();
    settings->OptionSet(0);
    shapes::HostOperationFrame frame(HostApplication, nullptr, TextureFrame(L"Import", false, 0));
    const hostapi::IVGDocumentPtr& document = frame.Document();
    try {
        document->CurrentLayerGet()->FileImport(Wide(ModelDrawingFile), DrawingImportFilter, settings);
        // With the anchor at the centre, PosSet places the middle of the drawing. A view starting
        // at 10, 20 and measuring 200 x 100 puts it at 110, 70. TextureFrame leaves the anchor
        // mode alone, so the user's mode has to be saved and restored here.
        const int anchor = document->AnchorModeGet();
        document->AnchorModeSet(hostapi::AnchorCentre);
        try {
            double x = 0, y = 0, width = 0, height = 0;
            HostApplication->CurrentWindowGet()->ViewGet()->VisibleRect(x, y, width, height);
            HostApplication->SelectionAsShapeGet()->PosSet(x + width / 2, y + height / 2);
        } catch (...) {
            // Restores the anchor mode on failure as well, then passes the exception to the outer
            // handler, which lets the group close.
            document->AnchorModeSet(anchor);
            throw;
        }
        document->AnchorModeSet(anchor);
    } catch (const std::exception&) {
        // Whatever was imported stays in the one command group.
    }
    frame.Close();
}

}  // namespace glimra::editing
