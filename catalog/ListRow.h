#pragma once
// One row of an owner-data list: the lists keep their rows in arrays of
// these and draw a row when it is asked for.
#include <string>
#include <vector>

namespace glimra::catalog {

struct TLI {
    int ImageIndex = 0;    // the row's picture in the list's image list
    std::string Caption;   // UTF-8
    std::string SubItem1;  // UTF-8, the second column
    int ID = -1;
    int Type_ = 0;
};
using TLIArr = std::vector<TLI>;

}  // namespace glimra::catalog
