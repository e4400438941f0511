#pragma once
// The stand-in host for the edit commands: drawings of tests/data/editing,
// shapes found by name, the whole document as text for exact comparisons,
// and the user's undo.
#include <algorithm>
#include <string>
#include <vector>

#include "CommandFixture.h"
#include "drawhost/SvgWriter.h"
#include "editing/EditFrame.h"
#include "editing/EditState.h"
#include "editing/EditStoneMaking.h"
#include "shapes/HostConnection.h"

namespace glimra::test {

class EditHost : public CommandHost {
public:
    EditHost() { editing::EditMasterShape.reset(); }
    ~EditHost() { editing::EditMasterShape.reset(); }

    void OpenEditing(const std::string& name) {
        app->CloseDocument(doc);
        doc = app->OpenSvg((TestDataDir() / "editing" / name).string());
    }

    // Every shape at any depth whose name is Label.
    drawhost::ShapeList Named(const std::string& label) const {
        drawhost::ShapeList found;
        const std::wstring wanted(label.begin(), label.end());
        for (const drawhost::ShapePtr& shape : doc->AllShapes())
            if (shape->State().label == wanted) found.push_back(shape);
        return found;
    }
    drawhost::ShapePtr One(const std::string& label) const {
        drawhost::ShapeList found = Named(label);
        return found.size() == 1 ? found.front() : nullptr;
    }
    drawhost::ShapeList AllStoneShapes() const {
        drawhost::ShapeList found;
        for (const drawhost::ShapePtr& shape : doc->AllShapes())
            if (IsStone(*shape)) found.push_back(shape);
        return found;
    }

    // The user's view before a command: any unit and anchor mode, a fresh
    // command so that StepsBack cannot reach the history before it.
    void Before(const drawhost::ShapeList& selection) {
        Select(selection);
        UserSettings(hostapi::UnitInch, hostapi::AnchorBottomLeft);
        svgBefore = Svg();
        historyBefore = doc->HistoryCount();
        app->Session().diagnostics.groups.clear();
    }
    std::string Svg() const { return drawhost::WriteSvgText(*doc); }

    // The user's Undo of the command's last step.
    void Undo() {
        app->BeginUserCommand();
        doc->StepsBack(1);
    }

    // The frame is closed and the user's settings are back.
    bool FrameRestored() const {
        return doc->Unit() == hostapi::UnitInch && doc->Anchor() == hostapi::AnchorBottomLeft &&
               doc->OpenGroupDepth() == 0 && !app->Session().redrawSuspended;
    }

    // Stones made as the user would have them, in one step of the user's
    // (document millimetres, stone centres).
    drawhost::ShapeList UserStones(std::initializer_list<std::pair<int, drawhost::Point>> stones) {
        shapes::ConnectHost();
        hostapi::IVGDocumentPtr document = app->CurrentDocumentGet();
        shapes::HostOperationFrame frame(shapes::HostApplication, document, editing::EditFrame(false));
        drawhost::ShapeList made;
        for (const auto& [id, at] : stones) made.push_back(Model(editing::MakeStone(document, id, at.x, at.y, 0.0)));
        frame.Close();
        return made;
    }

    static drawhost::Point Centre(const drawhost::ShapePtr& shape) {
        const drawhost::Box box = shape->Bounds();
        return {(box.left + box.right) / 2, (box.bottom + box.top) / 2};
    }

    static std::vector<FoundStone> ByPosition(std::vector<FoundStone> stones) {
        std::sort(stones.begin(), stones.end(), [](const FoundStone& a, const FoundStone& b) {
            return a.X != b.X ? a.X < b.X : a.Y < b.Y;
        });
        return stones;
    }

    std::string svgBefore;
    std::size_t historyBefore = 0;
};

}  // namespace glimra::test
