#pragma once
// The level list of one chapter. Placeholder until the selection work: twelve level buttons,
// locked past the next level to play (open with the developer switch).

#include "core/ICleanable.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SingleInstance.h"

namespace zr {

class Text;

class LevelButtonManager : public SingleInstance<LevelButtonManager> {
    ZR_COMPONENT(LevelButtonManager)
public:
    ZR_INSTANCE_NAME(instance)
    int chapter = 1;
    Ref<Text> chapterText;
    // The buttons' holder (its children carry LevelButton, in order).
    Ref<GameObject> content;

    void Awake() override;
    void OnDestroy() override;
    void visit(FieldVisitor& v) override;
    void SetUp(int chapter);
    void Deactive() { gameObject()->SetActive(false); }
    // Starts a level of the list.
    void OnSelected(int level);
    void OnBack();
};

// A level button: its level and whether it may be played.
class LevelButton : public Component {
    ZR_COMPONENT(LevelButton)
public:
    int level = 1;
    bool isUnlocked = false;
    bool isCurrentLevel = false;
    void visit(FieldVisitor& v) override;
    void SetUp(int level, int currentLevel);
    void OnSelected();
};

}  // namespace zr
