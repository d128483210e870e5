/*
 * Keeps level, star, skip and chapter progress as integers in PlayerPrefs, where the setters guard
 * against losing progress: a lower level, fewer stars or a change to a won level is dropped.
 * InitChapterState lays down the lock and premium flags, and SetChapterState later opens single
 * chapters and tells the registered listener. Both are bounded by chapterTotal, so it has to hold
 * its final value before they are called.
 */
#include "services/PrefInfo1.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Saturate.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "services/IChapterStateListener.h"
#include "services/PrefKeys.h"

namespace zr {

ZR_REGISTER_COMPONENT(PrefInfo1);

Ref<PrefInfo1> PrefInfo1::instance_;

namespace {
// Premium chapters start no later than this one, whatever the remote value says.
constexpr int kLastFirstPremiumChapter = 20;
constexpr int kLevelsPerChapter = 12;
}  // namespace

PrefInfo1* PrefInfo1::Instance() {
    if (!instance_) {
        Log::Debug("PREFS: creating the PrefInfo1 instance on first use");
        GameObject* go = GameObject::Create("PrefInfo1");
        World::DontDestroyOnLoad(go);
        // The new component is not stored here: instance_ is filled by Awake, which therefore has
        // to run before the return below.
        go->AddComponent<PrefInfo1>();
    }
    return instance_.get();
}

void PrefInfo1::Awake() {
    if (!instance_) instance_ = this;
    // Runs for a second instance too, which only writes the same 1 again.
    SaveSkin(0);
}

void PrefInfo1::OnDestroy() {
    // A second instance going away must not clear the global one. Once the global one is gone, the
    // next Instance() call creates a new one.
    if (instance_.get() == this) instance_.reset();
}

void PrefInfo1::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("chapterTotal", chapterTotal);
}

int PrefInfo1::GetCurrentLevel(GameMode mode) const {
    return PlayerPrefs::GetInt(PrefKeys::CurrentLevel(mode), 0);
}

void PrefInfo1::SetCurrentLevel(int level, GameMode mode) {
    if (level > GetCurrentLevel(mode)) PlayerPrefs::SetInt(PrefKeys::CurrentLevel(mode), level);
}

int PrefInfo1::GetLevelFinished(GameMode mode) const {
    return PlayerPrefs::GetInt(PrefKeys::LevelFinished(mode), 0);
}

void PrefInfo1::IncreaseLevelFinished(GameMode mode) {
    // An absent count reads as 0, so the first finish stores 1.
    PlayerPrefs::SetInt(PrefKeys::LevelFinished(mode), SaturatingAdd(GetLevelFinished(mode), 1));
}

int PrefInfo1::GetStar(int level, GameMode mode) const {
    return PlayerPrefs::GetInt(PrefKeys::StarLevel(level, mode), 0);
}

void PrefInfo1::SetStarOfLevel(int level, int star, GameMode mode) {
    std::string key = PrefKeys::StarLevel(level, mode);
    // With 3 stars stored, a replay worth 2 returns here. A first result of 0 stars is still
    // written, so the key then exists.
    if (PlayerPrefs::HasKey(key) && PlayerPrefs::GetInt(key, 0) > star) return;
    PlayerPrefs::SetInt(key, star);
}

int PrefInfo1::GetStateLevel(int level) const {
    return PlayerPrefs::GetInt(PrefKeys::LevelState(level), 0);
}

void PrefInfo1::SaveStateLevel(int level, int state) {
    int stored = GetStateLevel(level);
    if (stored == 2) return;
    // Only the step from skipped to won gives a skip back: 1 to 2 lowers the total by one, while 0
    // to 2 leaves it alone. The old state is read before the write below, which would hide that
    // step. Storing 1 does not raise the total here.
    if (state == 2 && stored == 1) SetTotalSkipLevel(-1);
    PlayerPrefs::SetInt(PrefKeys::LevelState(level), state);
}

void PrefInfo1::SetTotalSkipLevel(int delta) {
    // Adds delta to the stored total, despite the name; -1 takes one skip away.
    PrefKeys::TotalSkip.Set(SaturatingAdd(PrefKeys::TotalSkip.Get(), delta));
}

int PrefInfo1::GetChapterState(int chapter) const {
    return PlayerPrefs::GetInt(PrefKeys::Chapter(chapter), PrefKeys::kChapterDefault);
}

void PrefInfo1::SetChapterState(int chapter) {
    if (chapter > chapterTotal) return;
    PlayerPrefs::SetInt(PrefKeys::Chapter(chapter), 0);
    // Called after the write, so a listener that reads GetChapterState(chapter) already gets 0.
    if (IChapterStateListener* listener = chapterListener()) listener->OnChapterOpened(chapter);
}

// Can run at each start, because a chapter stored as 0 keeps its state. With a start of 11 and 20
// chapters, closed chapters 2 to 10 get state 1 and closed chapters 11 to 20 get state 2. If the
// start later moves to 15, closed chapters 11 to 14 go from 2 back to 1.
void PrefInfo1::InitChapterState(int firstPremiumChapter) {
    // A stored start below chapter 1 counts as 1 (chapter 1 is always open; nothing can lie below it).
    const int p = std::clamp(firstPremiumChapter, 1, kLastFirstPremiumChapter);
    PlayerPrefs::SetInt(PrefKeys::Chapter(1), 0);
    for (int c = 2; c <= p - 1; ++c) {
        if (GetChapterState(c) != 0) PlayerPrefs::SetInt(PrefKeys::Chapter(c), 1);
        PlayerPrefs::SetInt(PrefKeys::ChapterPremium(c), 0);
    }
    for (int c = p; c <= chapterTotal; ++c) {
        if (GetChapterState(c) != 0) PlayerPrefs::SetInt(PrefKeys::Chapter(c), 2);
        PlayerPrefs::SetInt(PrefKeys::ChapterPremium(c), 1);
    }
    // A finished chapter (the current level is its last) opens the next one unless it is premium.
    const int level = GetCurrentLevel(GameMode::Normal);
    // Has to follow the loops, since it reads the premium flags they write. Level 24 gives next =
    // 24 / 12 + 1 = 3, level 25 opens nothing, and level 0 gives chapter 1, which is open already.
    // The state is written directly, so the listener is not told.
    if (level % kLevelsPerChapter == 0) {
        const int next = level / kLevelsPerChapter + 1;
        if (PlayerPrefs::GetInt(PrefKeys::ChapterPremium(next), 0) == 0)
            PlayerPrefs::SetInt(PrefKeys::Chapter(next), 0);
    }
}

int PrefInfo1::GetCurrentPremiumChapter() const {
    return PrefKeys::CurrentPremiumChapter.Get();
}

void PrefInfo1::SaveSound(int on) {
    PrefKeys::Sound.Set(on);
}
int PrefInfo1::GetSound() const {
    return PrefKeys::Sound.Get();
}
void PrefInfo1::SaveSfx(int on) {
    PrefKeys::Sfx.Set(on);
}
int PrefInfo1::GetSfx() const {
    return PrefKeys::Sfx.Get();
}
void PrefInfo1::SaveSkin(int id) {
    PlayerPrefs::SetInt(PrefKeys::Skin(id), 1);
}
int PrefInfo1::GetSkin(int id) const {
    return PlayerPrefs::GetInt(PrefKeys::Skin(id), 0);
}

void PrefInfo1::SetChapterListener(Component* listener) {
    // A null listener passes this test and clears the registration; a component of the wrong kind
    // is refused and the earlier listener stays.
    if (listener && !dynamic_cast<IChapterStateListener*>(listener)) {
        Log::Error("PREFS: ", listener->typeName(),
                   " cannot listen to chapter states (not an IChapterStateListener)");
        return;
    }
    chapterListener_ = listener;
}

IChapterStateListener* PrefInfo1::chapterListener() const {
    // The handle is typed as Component, so the interface is looked up at each call. The result is
    // null when no listener is held, and callers must test for it.
    return dynamic_cast<IChapterStateListener*>(chapterListener_.get());
}

}  // namespace zr
