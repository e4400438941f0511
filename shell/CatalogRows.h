#pragma once
// A row of the main window's catalog lists, and the rows a combo box chooses.
#include <string>
#include <vector>

namespace glimra::shell {

struct TLI {
    int ImageIndex = 0;
    std::string Caption;  // UTF-8
    std::string SubItem1;
    int ID = -1;
    int Type_ = 0;
};
using TLIArr = std::vector<TLI>;

struct ChoiceRows {
    TLIArr Rows;
    TLIArr Selected;
    int SelectedCount = 0;
};

}  // namespace glimra::shell
