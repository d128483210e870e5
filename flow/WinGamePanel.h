#pragma once
// The win panel. First cut: shows the level's stars, stores them and pays 5 coins per new star,
// and carries the next and replay buttons; the star row, coin flight and multiplier offer come
// with the end-panels work.

#include <vector>

#include "engine/scene/Component.h"

namespace zr {

class Text;

class WinGamePanel : public Component {
    ZR_COMPONENT(WinGamePanel)
public:
    static inline WinGamePanel* instance = nullptr;
    Ref<Text> titleText;
    // The filled star drawn over each of the three empty ones.
    std::vector<Ref<GameObject>> starFills;
    // Coins paid for the new stars of the win shown (0 when no star was new).
    int paid = 0;

    void Awake() override;
    void OnDestroy() override;
    void visit(FieldVisitor& v) override;
    // Shows the panel for the game controller's level and stars.
    void Active();
    void Deactive();
    // The next-level button (also the back key on this panel).
    void OnClickNextLevel();
    void OnClickReplay();
    void StopCorou() { StopAllCoroutines(); }
};

}  // namespace zr
