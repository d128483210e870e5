#pragma once
// A level button of the grid: its level, whether it may be played and whether it is the one to
// play next, with its stars, lock and the current level's mark.

#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "menus/ButtonAbstract.h"

namespace zr {

class Image;
class Text;

class LevelButton : public ButtonAbstract {
    ZR_COMPONENT(LevelButton)
public:
    int level = 1;
    bool isUnlocked = false;
    bool isCurrentLevel = false;
    // The next level to play, as last set up.
    int current = 1;
    // ---- Set in the prefab.
    // The filled stars, first to third (each over its empty star).
    std::vector<Ref<GameObject>> stars;
    Ref<Image> panel;
    SpritePtr spriteSelected, spriteNormal, spriteUnfinished, spriteLocked;
    Ref<GameObject> currentDeco, normalDeco, lockImage, starImage;
    Ref<Text> levelText;

    void visit(FieldVisitor& v) override;
    void SetUp(const Data* levels, int level, int currentLevel);
    // The press: plays the level when it is open; the current level of a premium chapter opens
    // the premium notice.
    void OnSelected() override;
    // The current-level mark again (the pulse restarts when the grid is shown).
    void Check();
};

}  // namespace zr
