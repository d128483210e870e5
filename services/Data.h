#pragma once
// One family's ordered list of level records, level 1 first; adding a record links the previous
// last record to it.

#include <vector>

#include "services/LevelData.h"

namespace zr {

class Data {
public:
    std::vector<LevelDataRef> data;

    void Add(const LevelDataRef& levelData);
    int Count() const { return static_cast<int>(data.size()); }
    // The record of that level number; a number past the end gives the last record, and one
    // below 1 the first (null only when the list is empty).
    LevelDataRef Get(int level) const;
};

}  // namespace zr
