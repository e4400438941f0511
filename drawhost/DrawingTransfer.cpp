/*
 * Copies the shapes of one document into another, layer by layer, together with each shape's link
 * to the source it was read from. ReplaceDrawing first erases the target's living shapes, then a
 * DrawingCopier clones each shape tree and remembers which copy belongs to which original. Links
 * are rewritten after the last layer, because a link may name a shape that is copied later. The
 * source links of layers and document are replaced next to a journal entry that puts the previous
 * one back.
 */
#include "drawhost/DrawingTransfer.h"

#include <unordered_map>

#include "drawhost/Document.h"
#include "drawhost/SvgSource.h"

namespace glimra::drawhost {

namespace {

class DrawingCopier {
public:
    explicit DrawingCopier(Document& target) : target_(target) {}

    // The copy is appended and recorded before its children, because each child is appended with
    // this copy as its parent.
    ShapePtr Copy(const Shape& source, const ShapeParent& place) {
        auto copy = std::make_shared<Shape>(target_.shared_from_this(), source.State());
        target_.Append(copy, place);
        copies_.emplace(&source, copy);
        for (const ShapePtr& member : source.Members()) Copy(*member, ShapeParent{nullptr, copy, false});
        for (const ShapePtr& content : source.ClipContents()) Copy(*content, ShapeParent{nullptr, copy, true});
        return copy;
    }

    void MapLayer(const Layer* from, Layer* to) { layers_.emplace(from, to); }

    // Each copy's tie to its element, with what it was read among (layer,
    // parent, members) taken to the copies.
    void Relink() {
        for (const auto& [original, copy] : copies_) {
            const SourceLink* link = original->Source().get();
            if (!link) continue;
            auto moved = std::make_shared<SourceLink>(*link);
            auto layer = layers_.find(link->readLayer);
            moved->readLayer = layer == layers_.end() ? nullptr : layer->second;
            moved->readParent = Mapped(link->readParent);
            for (std::weak_ptr<Shape>& member : moved->readMembers) member = Mapped(member);
            for (std::weak_ptr<Shape>& content : moved->readClipContents) content = Mapped(content);
            copy->SetSource(std::move(moved));
        }
    }

private:
    // An original that has expired or was not copied gives an empty pointer, so a copy's link does
    // not lead back into the source document.
    std::weak_ptr<Shape> Mapped(const std::weak_ptr<Shape>& original) const {
        const ShapePtr shape = original.lock();
        if (!shape) return {};
        auto found = copies_.find(shape.get());
        return found == copies_.end() ? std::weak_ptr<Shape>() : std::weak_ptr<Shape>(found->second);
    }

    Document& target_;
    std::unordered_map<const Shape*, ShapePtr> copies_;
    std::unordered_map<const Layer*, Layer*> layers_;
};

}  // namespace

void ReplaceDrawing(Document& target, const Document& from) {
    // ShapeList makes a copy to walk, so erasing cannot disturb the loop.
    for (const auto& layer : target.Layers())
        for (const ShapePtr& shape : ShapeList(layer->Shapes()))
            if (shape->Alive()) shape->Erase();
    DrawingCopier copier(target);
    for (std::size_t i = 0; i < from.Layers().size(); ++i) {
        const auto& layer = from.Layers()[i];
        // Layers pair up by position, whatever their names: with two target layers and three
        // source layers, the third is added under its source name.
        std::shared_ptr<Layer> to = i < target.Layers().size() ? target.Layers()[i] : target.AddLayer(layer->Name());
        copier.MapLayer(layer.get(), to.get());
        std::shared_ptr<const LayerSourceLink> before = to->Source();
        target.Record([to, before] { to->SetSource(before); });
        to->SetSource(layer->Source());
        for (const ShapePtr& shape : layer->Shapes()) copier.Copy(*shape, ShapeParent{to.get(), {}, false});
    }
    copier.Relink();
    std::shared_ptr<const SvgSource> before = target.Source();
    Document* document = &target;
    target.Record([document, before] { document->SetSource(before); });
    target.SetSource(from.Source());
}

}  // namespace glimra::drawhost
