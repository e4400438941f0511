/*
 * Turns style sheet text into a flat list of rules, one per selector, and finds the declaration
 * that wins for a given element. Add strips comments, splits each block into declarations and
 * stores a copy for every selector ParseSelector accepts. Property scans that list on each call,
 * tests elements with Matches and keeps the highest rank. Rules from successive Add calls share
 * one list and one numbering, so sheets must be added in document order for later ones to win
 * ties.
 */
#include "drawhost/SvgStyleSheet.h"

#include <cctype>
#include <cstring>

namespace glimra::drawhost::svg {

namespace {

std::string Trimmed(const std::string& text) {
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) return "";
    return text.substr(start, text.find_last_not_of(" \t\r\n") - start + 1);
}

// Each comment becomes one space, so the text on either side does not run together. An unclosed
// comment drops the rest of the sheet.
std::string WithoutComments(const std::string& css) {
    std::string out;
    for (std::size_t i = 0; i < css.size(); ++i) {
        if (css.compare(i, 2, "/*") == 0) {
            const std::size_t end = css.find("*/", i + 2);
            if (end == std::string::npos) break;
            i = end + 1;
            out += ' ';
            continue;
        }
        out += css[i];
    }
    return out;
}

// Past the block that opens at Open, nested blocks included.
std::size_t BlockEnd(const std::string& css, std::size_t open) {
    int depth = 0;
    for (std::size_t i = open; i < css.size(); ++i) {
        if (css[i] == '{') ++depth;
        else if (css[i] == '}' && --depth == 0) return i + 1;
    }
    return css.size();
}

// The colon counts as part of a name, so rect:hover is read as one type name. Matches compares
// types with the part of an element's name after its last colon, so such a rule applies to no
// element. The cast keeps bytes above 127 valid for isalnum.
bool NameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':'; }

}  // namespace

// Reads one trimmed compound selector and adds up its specificity: 1 for a type, 10 per class, 100
// for an id, so rect.warm gives 11. In "g rect" the space is taken as the kind of the next part,
// which rejects the whole selector. Empty text, as between two commas, is rejected too.
std::optional<StyleSheet::Selector> StyleSheet::ParseSelector(const std::string& text) {
    Selector selector;
    std::size_t i = 0;
    if (i < text.size() && text[i] == '*') {
        ++i;
    } else {
        while (i < text.size() && NameChar(text[i])) selector.type += text[i++];
        if (!selector.type.empty()) selector.specificity += 1;
    }
    while (i < text.size()) {
        const char kind = text[i++];
        std::string name;
        while (i < text.size() && NameChar(text[i])) name += text[i++];
        if (name.empty()) return std::nullopt;
        if (kind == '.') {
            selector.classes.push_back(name);
            selector.specificity += 10;
        } else if (kind == '#') {
            selector.id = name;
            selector.specificity += 100;
        } else {
            return std::nullopt;  // a combinator or a selector of another kind
        }
    }
    if (selector.type.empty() && selector.id.empty() && selector.classes.empty() && text != "*") return std::nullopt;
    return selector;
}

void StyleSheet::Add(const std::string& text) {
    const std::string css = WithoutComments(text);
    std::size_t position = 0;
    while (position < css.size()) {
        const std::size_t start = css.find_first_not_of(" \t\r\n", position);
        if (start == std::string::npos) break;
        if (css[start] == '@') {
            // At-rules (media, font faces, imports) are not read.
            const std::size_t semicolon = css.find(';', start), open = css.find('{', start);
            // Whichever comes first decides the form: a brace means a block to skip whole, a
            // semicolon a one-line statement such as an import.
            if (open != std::string::npos && (semicolon == std::string::npos || open < semicolon))
                position = BlockEnd(css, open);
            else
                position = semicolon == std::string::npos ? css.size() : semicolon + 1;
            continue;
        }
        const std::size_t open = css.find('{', start);
        if (open == std::string::npos) break;
        const std::size_t close = css.find('}', open);
        // A block left open at the end of the sheet still counts, with everything after its brace
        // as the body.
        const std::string body = css.substr(open + 1, (close == std::string::npos ? css.size() : close) - open - 1);
        position = close == std::string::npos ? css.size() : close + 1;

        Rule rule;
        std::size_t at = 0;
        while (at < body.size()) {
            std::size_t end = body.find(';', at);
            const std::string declaration = body.substr(at, end == std::string::npos ? std::string::npos : end - at);
            const std::size_t colon = declaration.find(':');
            if (colon != std::string::npos) {
                std::string name = Trimmed(declaration.substr(0, colon));
                // Names are stored in lower case and Property compares them exactly, so callers
                // must ask in lower case.
                for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                std::string value = Trimmed(declaration.substr(colon + 1));
                bool important = false;
                // "red !important" is stored as "red" with the flag set; the flags run parallel to
                // the declarations, index for index.
                if (const std::size_t bang = value.find('!'); bang != std::string::npos) {
                    important = Trimmed(value.substr(bang + 1)) == "important";
                    value = Trimmed(value.substr(0, bang));
                }
                rule.declarations.emplace_back(name, value);
                rule.important.push_back(important);
            }
            if (end == std::string::npos) break;
            at = end + 1;
        }
        const std::string selectors = css.substr(start, open - start);
        std::size_t from = 0;
        // A rejected selector drops only itself, and the others in its list keep the declarations.
        // The last round sets the start past the end, which ends the loop.
        while (from <= selectors.size()) {
            std::size_t comma = selectors.find(',', from);
            if (comma == std::string::npos) comma = selectors.size();
            if (auto selector = ParseSelector(Trimmed(selectors.substr(from, comma - from)))) {
                Rule placed = rule;
                placed.selector = *selector;
                // The position in the list serves as source order.
                placed.order = static_cast<int>(rules_.size());
                rules_.push_back(std::move(placed));
            }
            from = comma + 1;
        }
    }
}

bool StyleSheet::Matches(const Selector& selector, const pugi::xml_node& node) {
    if (!selector.type.empty()) {
        const char* name = node.name();
        const char* colon = std::strrchr(name, ':');
        if (selector.type != (colon ? colon + 1 : name)) return false;
    }
    if (!selector.id.empty() && selector.id != node.attribute("id").value()) return false;
    if (!selector.classes.empty()) {
        // The added spaces let the checks on both sides of a match stay within the string, even at
        // its ends. For "warm" in "warmer warm", the first hit fails on the following "e" and the
        // search goes on to the second.
        const std::string classes = std::string(" ") + node.attribute("class").value() + " ";
        for (const std::string& wanted : selector.classes) {
            bool found = false;
            for (std::size_t at = classes.find(wanted); at != std::string::npos && !found; at = classes.find(wanted, at + 1))
                found = std::isspace(static_cast<unsigned char>(classes[at - 1])) &&
                        std::isspace(static_cast<unsigned char>(classes[at + wanted.size()]));
            if (!found) return false;
        }
    }
    return true;
}

std::optional<StyleSheet::Value> StyleSheet::Property(const pugi::xml_node& node, const std::string& name) const {
    const std::string* best = nullptr;
    bool important = false;
    long long bestRank = -1;
    for (const Rule& rule : rules_) {
        for (std::size_t i = 0; i < rule.declarations.size(); ++i) {
            if (rule.declarations[i].first != name) continue;
            // Packs the cascade into one number: importance in bit 50, specificity from bit 24,
            // order below. Specificity 11 outranks 10 whatever their order, as long as there are
            // fewer than 2^24 rules.
            const long long rank = (rule.important[i] ? 1LL << 50 : 0) + (static_cast<long long>(rule.selector.specificity) << 24) + rule.order;
            // Rank is compared first, so elements are matched only against rules that could still
            // win.
            if (rank > bestRank && Matches(rule.selector, node)) {
                best = &rule.declarations[i].second;
                important = rule.important[i];
                bestRank = rank;
            }
        }
    }
    if (!best) return std::nullopt;
    return Value{*best, important};
}

}  // namespace glimra::drawhost::svg
