#pragma once
// The game's progress in the preference store: current levels, stars and level states per family,
// skips, chapter states and the sound switches. A scene component whose first instance becomes the
// global one and marks skin 0 owned; it holds no progress of its own (everything is in the store).

#include "engine/scene/Component.h"
#include "services/GameMode.h"

namespace zr {

class IChapterStateListener;

class PrefInfo1 : public Component {
    ZR_COMPONENT(PrefInfo1)

public:
    // The global instance; when none exists yet one is created (on an object kept across scene
    // loads), so a caller never finds it missing.
    static PrefInfo1* Instance();
    void Awake() override;
    void OnDestroy() override;
    void visit(FieldVisitor& v) override;

    // Number of normal chapters (the scene value; the application controller sets it at start).
    int chapterTotal = 20;

    // "CurrentLevel" + mode suffix, default 0.
    int GetCurrentLevel(GameMode mode) const;
    // Stores level only when it is above GetCurrentLevel(mode).
    void SetCurrentLevel(int level, GameMode mode);
    // "LevelFinished" + mode suffix, default 0; Increase adds 1.
    int GetLevelFinished(GameMode mode) const;
    void IncreaseLevelFinished(GameMode mode);
    // Best stars of a level: 0 when absent.
    int GetStar(int level, GameMode mode) const;
    // Stores star unless the stored value is higher (an equal value is written again).
    void SetStarOfLevel(int level, int star, GameMode mode);
    // "LevelState" + level: 0 not finished, 1 skipped, 2 won.
    int GetStateLevel(int level) const;
    // state 1 (skipped) or 2 (won). A won level never changes; winning a skipped level lowers
    // "TotalSkip" by one.
    void SaveStateLevel(int level, int state);
    // "TotalSkip" += delta.
    void SetTotalSkipLevel(int delta);

    // "Chapter" + chapter: 0 open, 1 locked, 2 premium-locked; default 1.
    int GetChapterState(int chapter) const;
    // Opens a chapter (ignored beyond chapterTotal) and tells the chapter listener, if any.
    void SetChapterState(int chapter);
    // At start: chapter 1 open; chapters 2 .. P-1 normal and locked unless open; chapters
    // P .. chapterTotal premium and premium-locked unless open (P = min(firstPremium, 20));
    // then the chapter after a finished chapter opens unless it is premium.
    void InitChapterState(int firstPremiumChapter);
    // "CurrentPremiumChapter", default 6.
    int GetCurrentPremiumChapter() const;

    // "Sound" (music) and "Sfx", default 1.
    void SaveSound(int on);
    int GetSound() const;
    void SaveSfx(int on);
    int GetSfx() const;
    // "Skin" + id: Save marks it owned (1); Get defaults to 0.
    void SaveSkin(int id);
    int GetSkin(int id) const;

    // The chapter list registers here; listener must be a component implementing
    // IChapterStateListener (held by handle, so a destroyed list is simply not called).
    void SetChapterListener(Component* listener);
    IChapterStateListener* chapterListener() const;

private:
    static Ref<PrefInfo1> instance_;
    Ref<Component> chapterListener_;
};

}  // namespace zr
