#include "services/Data.h"

namespace zr {

void Data::Add(const LevelDataRef& levelData) {
    if (!levelData) return;
    if (!data.empty()) data.back()->next = levelData;
    data.push_back(levelData);
}

LevelDataRef Data::Get(int level) const {
    if (data.empty()) return nullptr;
    // Numbers below 1 would index before the list; the first record is the safe reading.
    if (level < 1) return data.front();
    if (level > Count()) return data.back();
    return data[static_cast<size_t>(level - 1)];
}

}  // namespace zr
