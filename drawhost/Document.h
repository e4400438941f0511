#pragma once
// The stand-in host's document: layers of shapes, the selection, unit and
// anchor mode, and the undo history with nested command groups.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "drawhost/HostSession.h"
#include "drawhost/Layer.h"
#include "drawhost/UndoHistory.h"
#include "hostapi/IVGDocument.h"

namespace glimra::drawhost {

struct SvgSource;

class Document : public hostapi::IVGDocument, public std::enable_shared_from_this<Document> {
public:
    static std::shared_ptr<Document> Create(std::shared_ptr<HostSession> session);

    // --- the model ---
    HostSession& Session() const { return *session_; }
    std::shared_ptr<HostSession> SessionPtr() const { return session_; }
    HostDiagnostics& Diagnostics() const { return session_->diagnostics; }
    const std::vector<std::shared_ptr<Layer>>& Layers() const { return layers_; }
    std::shared_ptr<Layer> ActiveLayer() const { return activeLayer_; }
    std::shared_ptr<Layer> AddLayer(const hostapi::HostString& name);
    void SetActiveLayer(const std::shared_ptr<Layer>& layer) { activeLayer_ = layer; }
    const std::string& FileName() const { return fileName_; }
    void SetFileName(std::string name) { fileName_ = std::move(name); }
    // The SVG file as it was read, for saving what the model does not hold.
    const std::shared_ptr<const SvgSource>& Source() const { return source_; }
    void SetSource(std::shared_ptr<const SvgSource> source) { source_ = std::move(source); }

    // Unit conversions between the current unit and millimetres.
    double ToMm(double value) const { return value * MmPerUnit(unit_); }
    double FromMm(double value) const { return value / MmPerUnit(unit_); }
    static double MmPerUnit(int unit);
    // The bounding-box point that positions refer to in the current anchor mode.
    Point AnchorPoint(const Box& box) const;
    int Unit() const { return unit_; }
    int Anchor() const { return anchor_; }

    // The selection, in selection order.
    const ShapeList& Selection() const;
    void Select(const ShapePtr& shape);
    void Deselect(const ShapePtr& shape);
    void ClearSelection();
    void SetSelection(const ShapeList& shapes);

    // Journals an inverse action into the open command group (or the
    // implicit step of a change made outside any group).
    void Record(std::function<void()> undo);
    // Every interface operation that changes the document holds one of these:
    // outside any command group, the whole operation becomes one step (none
    // when it changed only the selection).
    class ChangeScope {
    public:
        explicit ChangeScope(Document& document);
        ~ChangeScope();
        ChangeScope(const ChangeScope&) = delete;
        ChangeScope& operator=(const ChangeScope&) = delete;

    private:
        Document& document_;
        bool implicit_;
    };
    // Changes recorded since the last group boundary share one journal stamp,
    // so that a shape journals its state only once between boundaries.
    std::uint64_t JournalStamp() const { return journalStamp_; }
    // Structure edits, journaled.
    void Insert(const ShapePtr& shape, const ShapeParent& parent, std::size_t index);
    void Append(const ShapePtr& shape, const ShapeParent& parent);
    // Takes the shape out of its place; returns where it was.
    std::size_t Detach(const ShapePtr& shape);
    void EraseShape(const ShapePtr& shape);
    SiblingList& ChildrenOf(const ShapeParent& parent);
    // Increments whenever shapes are inserted or removed anywhere.
    std::uint64_t StructureVersion() const { return structureVersion_; }
    std::size_t IndexInParent(const Shape& shape) const;

    // A user command starts: the next outermost group fixes the floor
    // StepsBack may not go below.
    void BeginUserCommand();
    // Forgets every undo step (a freshly opened file has none).
    void ClearHistory();
    std::size_t HistoryCount() const { return history_.steps.size(); }
    std::vector<hostapi::HostString> HistoryNames() const;
    int OpenGroupDepth() const { return static_cast<int>(history_.open.size()); }
    // Counts every recorded change (HostDocumentState).
    int ChangeCount() const { return changeCount_; }

    // The page, in millimetres; its lower-left corner is the origin.
    double PageWidth() const { return pageWidth_; }
    double PageHeight() const { return pageHeight_; }
    void SetPageSize(double width, double height) {
        pageWidth_ = width;
        pageHeight_ = height;
    }

    // The area the document's window shows, in millimetres.
    Box VisibleArea() const { return visibleArea_; }
    void SetVisibleArea(const Box& area) { visibleArea_ = area; }

    // Raises the injected failure for Operation, if one is due.
    void Enter(const char* operation) const { session_->diagnostics.Enter(operation); }

    // Every shape of every layer at every depth, in document order.
    ShapeList AllShapes() const;

    // --- IVGDocument ---
    void UndoGroupOpen(const hostapi::HostString& name) override;
    void UndoGroupClose() override;
    void StepsBack(int count) override;
    int MeasureUnitGet() override;
    void MeasureUnitSet(int unit) override;
    int AnchorModeGet() override;
    void AnchorModeSet(int mode) override;
    hostapi::IVGCurvePtr NewCurveObject() override;
    hostapi::HostExportJobPtr BitmapFileExport(const hostapi::HostString& fileName, int filter, int range,
                                               int imageType, int widthPixels, int heightPixels, int resolutionX,
                                               int resolutionY, int antiAliasing, hostapi::HostBool dithered,
                                               hostapi::HostBool transparent, hostapi::HostBool useColourProfile,
                                               hostapi::HostBool maintainLayers, int compression,
                                               const hostapi::HostExportSettingsPtr& settings,
                                               const hostapi::HostObjectPtr& extra) override;
    hostapi::IVGLayerPtr CurrentLayerGet() override;
    void DeselectAll() override;
    hostapi::IVGShapesPtr SearchShapesGet() override;
    hostapi::IVGShapePtr ShapeFromObject(const hostapi::HostObjectPtr& object) override;
    hostapi::IVGShapeRangePtr RangeFromObject(const hostapi::HostObjectPtr& object) override;
    int ClickWait(double& x, double& y, int& shiftState, int timeoutSeconds, hostapi::HostBool snap,
                  int cursor) override;
    hostapi::HostDocumentStatePtr StateObjectGet() override;

private:
    explicit Document(std::shared_ptr<HostSession> session);
    ShapeList& MutableSelection();
    void CompactSelection();
    SelectionSnapshot Snapshot();
    void ArmFloor();
    void RestoreSelection(const SelectionSnapshot& snapshot);
    void UndoJournalFrom(std::vector<std::function<void()>>& journal, std::size_t start);
    void NewJournalStamp();
    // List edits without journaling.
    void RawInsert(const ShapePtr& shape, const ShapeParent& parent, std::size_t index);
    std::size_t RawRemove(const ShapePtr& shape);

    std::shared_ptr<HostSession> session_;
    std::vector<std::shared_ptr<Layer>> layers_;
    std::shared_ptr<Layer> activeLayer_;
    std::string fileName_;
    std::shared_ptr<const SvgSource> source_;
    int unit_ = hostapi::UnitMillimetre;
    int anchor_ = hostapi::AnchorCentre;
    std::shared_ptr<ShapeList> selection_ = std::make_shared<ShapeList>();
    UndoHistory history_;
    std::uint64_t journalStamp_ = 1;
    std::uint64_t structureVersion_ = 1;
    int changeCount_ = 0;
    bool undoing_ = false;
    bool implicitOpen_ = false;
    std::size_t staleSelection_ = 0;
    Box visibleArea_{0.0, 0.0, 210.0, 297.0};
    double pageWidth_ = 210.0;
    double pageHeight_ = 297.0;
};

// The document behind a weak reference held by one of its objects; raises
// when it has been closed.
std::shared_ptr<Document> LockDocument(const std::weak_ptr<Document>& document);

}  // namespace glimra::drawhost
