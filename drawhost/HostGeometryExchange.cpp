// Raster export, file import and the waits on the user of the stand-in host.
#include "drawhost/Document.h"
#include "drawhost/HostGeometrySupport.h"
#include "drawhost/HostGeometryWaits.h"
#include "drawhost/HostResults.h"
#include "drawhost/Layer.h"
#include "drawhost/StyleObjects.h"
#include "drawhost/SvgReader.h"
#include "drawhost/geometry/Raster.h"
#include "hostapi/HostError.h"
#include "platform/WinPath.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <map>

namespace glimra::drawhost {

using namespace hostapi;

namespace {

// Export accepts this filter alone, while import takes it for bitmaps and VectorFilter for
// drawings read through ReadSvgFile.
constexpr int BitmapFilter = 769;
constexpr int VectorFilter = 1305;
constexpr int MaxExportSide = 20000;

// Created on first use and shared by all documents. It stays empty until SetClickAnswerer is
// called, so it must be tested before it is called.
ClickAnswerer& Clicks() {
    static ClickAnswerer answerer;
    return answerer;
}

ColourAnswerer& Colours() {
    static ColourAnswerer answerer;
    return answerer;
}

std::string NativePath(const HostString& fileName) {
    return platform::MapPath(QString::fromStdWString(fileName).toStdString()).string();
}

// Red goes into the lowest byte, then green, then blue: (255, 128, 0) becomes 255 + 128 * 256 =
// 33023. Channels must lie within 0 to 255, or they would spill into their neighbours.
std::uint32_t Packed(Rgb c) {
    return static_cast<std::uint32_t>(c.red) | static_cast<std::uint32_t>(c.green) << 8 |
           static_cast<std::uint32_t>(c.blue) << 16;
}

// Shapes in drawing order: every selected shape and what lies inside it,
// back to front as the document stacks them.
ShapeList DrawingOrder(const Document& doc, const ShapeList& selected) {
    const ShapeList all = doc.AllShapes();
    // Maps each shape to its place in the document's stacking, which the sort below uses as its
    // key.
    std::map<const Shape*, std::size_t> order;
    for (std::size_t i = 0; i < all.size(); ++i) order[all[i].get()] = i;
    ShapeList deep;
    for (const ShapePtr& shape : selected) shape->CollectDeep(deep, true);
    // Sorting also brings duplicates together, which std::unique relies on. A shape selected along
    // with its own group is collected twice and would otherwise be drawn twice.
    std::sort(deep.begin(), deep.end(), [&](const ShapePtr& a, const ShapePtr& b) { return order[a.get()] < order[b.get()]; });
    deep.erase(std::unique(deep.begin(), deep.end()), deep.end());
    return deep;
}

// What the shape shows through, as the window draws it: its own clip paths
// (nonzero) and the outlines of the clip containers it is inside, each by
// its container's fill rule.
std::vector<geometry::RasterArea> ClipAreas(const Shape& shape) {
    std::vector<geometry::RasterArea> clips;
    for (const auto& clip : shape.State().clips)
        if (clip) clips.push_back({ToKernel(*clip), false});
    const Shape* inner = &shape;
    // The test looks at how the inner shape hangs in the outer one, so plain group membership adds
    // no clip. For a shape in a group inside a container, the first round adds nothing and the
    // second adds the container's outline. The inner pointer must be taken before outer moves on.
    for (ShapePtr outer = inner->ParentShape(); outer; inner = outer.get(), outer = outer->ParentShape())
        if (inner->Parent().clipContents) clips.push_back({DeepOutline(*outer), outer->State().style.evenOdd});
    return clips;
}


}  // namespace

void SetClickAnswerer(ClickAnswerer answerer) { Clicks() = std::move(answerer); }
void SetColourAnswerer(ColourAnswerer answerer) { Colours() = std::move(answerer); }

// Only checks the request and notes it in a job; nothing is drawn or written until the job's
// Complete is called. The unnamed arguments have no effect.
HostExportJobPtr Document::BitmapFileExport(const HostString& fileName, int filter, int, int, int widthPixels,
                                            int heightPixels, int, int, int, HostBool, HostBool, HostBool, HostBool,
                                            int, const HostExportSettingsPtr&, const HostObjectPtr&) {
    Enter("IVGDocument.BitmapFileExport");
    if (filter != BitmapFilter) throw HostError("IVGDocument.BitmapFileExport: only Windows bitmaps can be exported");
    if (widthPixels < 1 || heightPixels < 1 || widthPixels > MaxExportSide || heightPixels > MaxExportSide)
        throw HostError("IVGDocument.BitmapFileExport: the bitmap size is out of range");
    if (fileName.empty()) throw HostError("IVGDocument.BitmapFileExport: no file name");
    auto job = std::make_shared<ExportJobObject>();
    job->document = shared_from_this();
    job->fileName = NativePath(fileName);
    job->filter = filter;
    job->widthPixels = widthPixels;
    job->heightPixels = heightPixels;
    return job;
}

void ExportJobObject::Complete() {
    const auto doc = LockDocument(document);
    doc->Enter("HostExportJob.Complete");
    // The selection is read now and not when the job was made, so a change of selection in between
    // changes what is exported.
    const ShapeList& selected = doc->Selection();
    Box box;
    for (const ShapePtr& shape : selected)
        if (shape->Alive()) box.Add(shape->Bounds());
    if (box.Empty()) throw HostError("HostExportJob.Complete: nothing is selected");
    std::vector<geometry::RasterItem> items;
    // Owns the pictures that the raster items refer to by raw pointer. Holding each through its
    // own pointer keeps the addresses valid while the vector grows, and the vector must live until
    // the rasterizing is done.
    std::vector<std::unique_ptr<QImage>> pictures;
    for (const ShapePtr& shape : DrawingOrder(*doc, selected)) {
        // Groups are passed over because their members are in the list in their own right.
        if (!shape->Alive() || shape->IsGroupLike() || !shape->State().outline) continue;
        const ShapeState& state = shape->State();
        geometry::RasterItem item;
        item.clips = ClipAreas(*shape);
        if (state.kind == ShapeBitmap && state.bitmap) {
            // The file is tried as a Windows bitmap first, then through Qt's own image loading. If
            // both fail, the item goes in without an image and the export carries on.
            auto picture = geometry::ReadBmpByContent(state.bitmap->fileName);
            if (!picture) {
                QImage other(QString::fromStdString(state.bitmap->fileName));
                if (!other.isNull()) picture = other;
            }
            if (picture) {
                pictures.push_back(std::make_unique<QImage>(*picture));
                item.image = pictures.back().get();
                item.imageBox = ToKernel(CurveBounds(*state.outline));
            }
            items.push_back(std::move(item));
            continue;
        }
        // Glyphs are drawn nonzero whatever the text's own rule, as on screen.
        item.paths = state.kind == ShapeText ? PlacedTextGlyphs(state) : ToKernel(*state.outline);
        item.evenOdd = state.kind != ShapeText && state.style.evenOdd;
        if (state.style.filled) item.fill = Packed(state.style.fill);
        if (state.style.outlined) {
            item.outline = Packed(state.style.outline);
            item.outlineWidth = state.style.outlineWidth;
        }
        items.push_back(std::move(item));
    }
    // The selection's common box is mapped onto the requested pixel size, so width and height need
    // not match the box's proportions.
    const QImage image = geometry::RasterizeOntoBox(items, ToKernel(box), widthPixels, heightPixels);
    if (!geometry::WriteBmp24(image, fileName)) throw HostError("HostExportJob.Complete: cannot write " + fileName);
    // Noted only after the file was written, so a failed export leaves no entry.
    doc->Diagnostics().exportedFiles.push_back(fileName);
}

void Layer::FileImport(const HostString& fileName, int filter, const HostImportSettingsPtr&) {
    Document& doc = Doc();
    doc.Enter("IVGLayer.FileImport");
    const std::string path = NativePath(fileName);
    if (!QFile::exists(QString::fromStdString(path)))
        throw HostError("IVGLayer.FileImport: cannot find " + QString::fromStdWString(fileName).toStdString());
    if (filter == BitmapFilter) {
        const auto picture = geometry::ReadBmpByContent(path);
        if (!picture) throw HostError("IVGLayer.FileImport: " + path + " is not a Windows bitmap");
        // Sized by the resolution stored in the file, 96 dpi when it has none.
        const double xPerMm = picture->dotsPerMeterX() > 0 ? picture->dotsPerMeterX() / 1000.0 : 96 / 25.4;
        const double yPerMm = picture->dotsPerMeterY() > 0 ? picture->dotsPerMeterY() / 1000.0 : 96 / 25.4;
        // Each axis uses its own resolution. At 3780 dots per metre there are 3.78 pixels per
        // millimetre, so 378 pixels become 100 mm.
        const double w = picture->width() / xPerMm, h = picture->height() / yPerMm;
        // The picture is centred on what the window shows, or on the origin when there is no
        // visible area.
        const Point centre = doc.VisibleArea().Empty() ? Point{0, 0} : doc.VisibleArea().Centre();
        auto content = std::make_shared<BitmapContent>();
        content->fileName = path;
        content->pixelWidth = picture->width();
        content->pixelHeight = picture->height();
        ShapeState state;
        state.kind = ShapeBitmap;
        state.bitmap = content;
        state.style.outlined = false;
        state.outline = std::make_shared<CurveData>(
            RectangleOutline(centre.x - w / 2, centre.y - h / 2, centre.x + w / 2, centre.y + h / 2));
        Document::ChangeScope scope(doc);
        ShapePtr shape = AddShape(std::move(state));
        doc.SetSelection({shape});
        doc.Diagnostics().importedFiles.push_back(path);
        return;
    }
    if (filter != VectorFilter) throw HostError("IVGLayer.FileImport: unknown import filter");
    // The drawing is read into a document of its own, then its shapes are
    // copied here inside the command, so that the import is one undo step.
    auto scratch = Document::Create(std::make_shared<HostSession>());
    // Reading happens before the change scope on the target opens, so a file that cannot be read
    // throws before the target is changed.
    ReadSvgFile(path, *scratch);
    Document::ChangeScope scope(doc);
    ShapeList added;
    // Only the scratch document's active layer is copied, and its shapes all land on this layer in
    // their order.
    for (const ShapePtr& shape : scratch->ActiveLayer()->Shapes())
        added.push_back(CopyShapeInto(doc, *shape, ShapeParent{this, {}, false}));
    if (added.empty()) throw HostError("IVGLayer.FileImport: " + path + " holds no shapes");
    doc.SetSelection(added);
    doc.Session().currentShape = added.back();
    doc.Diagnostics().importedFiles.push_back(path);
}

// Scripted clicks are used up first, one per call, and set the outputs whatever their result. An
// answerer's outputs are passed on only for ClickDone; otherwise the caller's variables stay as
// they were.
int Document::ClickWait(double& x, double& y, int& shiftState, int timeoutSeconds, HostBool, int) {
    Enter("IVGDocument.ClickWait");
    HostDiagnostics& diagnostics = Diagnostics();
    if (!diagnostics.clicks.empty()) {
        const ScriptedClick click = diagnostics.clicks.front();
        diagnostics.clicks.pop_front();
        x = click.x;
        y = click.y;
        shiftState = click.shiftState;
        return click.result;
    }
    // With neither a script nor an answerer, the call reports a timeout at once instead of
    // waiting.
    if (!Clicks()) return ClickTimedOut;
    Point at;
    int shift = 0;
    const int result = Clicks()(*this, at, shift, timeoutSeconds);
    if (result == ClickDone) {
        // The answerer reports millimetres, whereas scripted clicks are already in the document's
        // unit and are not converted.
        x = FromMm(at.x);
        y = FromMm(at.y);
        shiftState = shift;
    }
    return result;
}

// A scripted pick is taken before the answerer is asked. If the session is gone, the script is
// skipped and the answerer decides.
void ColorObject::PickByUser(int, HostBool& accepted) {
    Enter("IVGColor.PickByUser");
    auto session = session_.lock();
    if (session && !session->diagnostics.colourPicks.empty()) {
        const ScriptedColourPick pick = session->diagnostics.colourPicks.front();
        session->diagnostics.colourPicks.pop_front();
        accepted = ToHostBool(pick.accepted);
        if (pick.accepted) RGBStore(pick.red, pick.green, pick.blue);
        return;
    }
    // A local copy, so the answerer starts from the current colour and may change it freely. If it
    // declines, or none is set, the copy is dropped and the stored colour stays.
    Rgb chosen = Colour();
    if (!Colours() || !Colours()(chosen)) {
        accepted = HostFalse;
        return;
    }
    accepted = HostTrue;
    RGBStore(chosen.red, chosen.green, chosen.blue);
}

}  // namespace glimra::drawhost
