#pragma once
// The rules of a drawing's <style> elements, for the selectors drawings use
// in practice: element types, classes, ids, the universal selector,
// compounds of these (rect.warm) and lists of them; rules with other
// selectors (descendants, attributes, pseudo-classes) are skipped.
#include <pugixml.hpp>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace glimra::drawhost::svg {

class StyleSheet {
public:
    void Add(const std::string& css);
    bool Empty() const { return rules_.empty(); }
    // The value the rules give Node's property: the most specific rule,
    // the later of equals, !important first.
    struct Value {
        std::string text;
        bool important = false;
    };
    std::optional<Value> Property(const pugi::xml_node& node, const std::string& name) const;

private:
    struct Selector {
        std::string type;  // empty: any
        std::string id;
        std::vector<std::string> classes;
        int specificity = 0;
    };
    struct Rule {
        Selector selector;
        std::vector<std::pair<std::string, std::string>> declarations;
        std::vector<bool> important;
        int order = 0;
    };
    static std::optional<Selector> ParseSelector(const std::string& text);
    static bool Matches(const Selector& selector, const pugi::xml_node& node);

    std::vector<Rule> rules_;
};

}  // namespace glimra::drawhost::svg
