#pragma once
// The "My levels" screen: the levels the player made or opened from a file, each with its title,
// its author and the stars the player won in it; a tap plays it. Opened from home's "Create".

#include <vector>

#include "editor/MyLevels.h"
#include "engine/scene/Component.h"
#include "engine/scene/SingleInstance.h"

namespace zr {

class MyLevelsMenu : public SingleInstance<MyLevelsMenu> {
    ZR_COMPONENT(MyLevelsMenu)
public:
    ZR_INSTANCE_NAME(instance)
    // ---- Set in the prefab: one row per shown level (its children "Title", "Author" and the gold
    // stars "Star1" to "Star3", and "EditButton" shown on the player's own levels), and the line
    // shown when the list is empty.
    std::vector<Ref<GameObject>> rows;
    Ref<GameObject> empty;

    void visit(FieldVisitor& v) override;
    // Shows the screen with the list read afresh.
    void Show();
    // Plays the level of row `row` (from 0).
    void PlayRow(int row);
    // Opens the editor on the level of row `row` (a level the player made here), or on a new one.
    void EditRow(int row);
    void NewLevel();
    // Back home.
    void ToHome();
    // What the rows show (the first rows.size() levels of the list).
    const std::vector<MyLevel>& shown() const { return shown_; }

private:
    std::vector<MyLevel> shown_;
};

// Home's "Create" button: opens "My levels" in place of home.
class MyLevelsEntry : public Component {
    ZR_COMPONENT(MyLevelsEntry)
public:
    void visit(FieldVisitor& v) override;
    void Open();
};

}  // namespace zr
