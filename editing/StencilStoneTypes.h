#pragma once
// Groups of equal stones: the selected stones ordered by catalog stone ID
// (equal IDs keep their order) and one group per run of equal IDs. The
// statistics window prices these groups; the guide printout numbers them.
#include <vector>

#include "shapes/DocumentStones.h"

namespace glimra::editing {

// One group of equal stones: the catalog stone ID, how many stones have it,
// and the price of one such stone (0 until someone prices it).
struct TCatalogItem {
    int StoneID = 0;
    int Count = 0;
    double Price = 0.0;
    friend bool operator==(const TCatalogItem&, const TCatalogItem&) = default;
};
using TCatalogItemArr = std::vector<TCatalogItem>;

// Sorts Stones by StoneID, ascending and stable, and returns one group per
// distinct ID in that order, Price 0. Linear after the sort.
TCatalogItemArr GroupStonesByID(shapes::TOneSelectedStoneArr& Stones);

}  // namespace glimra::editing
