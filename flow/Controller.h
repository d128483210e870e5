#pragma once
// The application controller: owns the flow of a run (start-up, menus, starting levels, moving
// from level to level). This first cut holds the level tables and arithmetic the level play core
// reads; the flow itself arrives with the game-flow work.

#include <array>
#include <string>

#include "core/GameMode.h"
#include "engine/scene/Component.h"

namespace zr {

class Controller : public Component {
    ZR_COMPONENT(Controller)
public:
    static inline Controller* Instance = nullptr;

    static constexpr int TOTAL_MODE = 4;
    static constexpr float LEVEL_WAIT_TIME = 0.2f;
    static constexpr std::array<int, TOTAL_MODE> totalLevelList = {120, 35, 75, 60};
    static constexpr int versionCode = 1;

    // Levels in a family (0 for a value outside the table).
    static int GetTotalLevel(GameMode mode);
    static int GetVersionCode() { return versionCode; }
    // At least three digits: 7 -> "007", 42 -> "042", 120 -> "120".
    static std::string convertLv(int n);
    // Chapter of a normal level (chapters of 12, from 1).
    static int ChapterOf(int level) { return (level - 1) / 12 + 1; }

    // The chapter of the level last started.
    int currentChapter = 1;
    // Developer switch: boosters, skip and rewards without advertisements, selection locks open.
    bool isTest = true;
    // The back key acts only while this is true (panels that must be answered clear it).
    bool canBack = true;

    void Awake() override;
    void OnDestroy() override;
    void visit(FieldVisitor& v) override;
};

}  // namespace zr
