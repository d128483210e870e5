/*
 * Runs the chapter list screen: it brings the chapter cards and the summary of stars and levels up
 * to date with the stored progress. SetUp is the main path; it first opens a chapter that has
 * become due, then sets up the cards, then totals the summary, so that the cards already see the
 * new chapter state. The level list comes from the data loader and is passed to the cards. While
 * the screen is active, a chapter opening elsewhere reaches its card through OnChapterOpened.
 */
#include "menus/MenuController.h"

#include <algorithm>

#include "core/DataLoader.h"
#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "flow/Controller.h"
#include "flow/NotiBuyChapter.h"
#include "menus/ChapterButton.h"
#include "menus/ChapterButtonManager.h"
#include "menus/LevelButtonManager.h"
#include "objects/PreviewData.h"
#include "services/DevSwitch.h"
#include "services/LanguageComponent.h"
#include "services/LevelCatalogue.h"
#include "services/MasterControl.h"
#include "services/PrefInfo1.h"
#include "services/SoundManager.h"

namespace zr {

void MenuController::Awake() {
    // Registers this screen for chapter changes, which arrive in OnChapterOpened.
    PrefInfo1::Instance()->SetChapterListener(this);
}

void MenuController::Start() {}

void MenuController::OnDestroy() {}

void MenuController::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("listChapter", listChapter);
    v.field("listChapterButton", listChapterButton);
    v.field("buttonManager", buttonManager);
    v.field("levelTmp", levelTmp);
    v.field("starTmp", starTmp);
    v.field("levelImg", levelImg);
    v.field("starImg", starImg);
    v.op("ToHome", this, &MenuController::ToHome);
}

ChapterButton* MenuController::Card(int c) {
    return buttonManager ? buttonManager->Card(c) : nullptr;
}

// The result points into the loader's data, so callers must not free it; it is null while there is
// no loader.
const Data* MenuController::NormalLevels() {
    if (!DataLoader::Instance) return nullptr;
    return &DataLoader::Instance->Load()[static_cast<size_t>(GameMode::Normal)];
}

void MenuController::SetUp(bool toMenu) {
    PrefInfo1* progress = PrefInfo1::Instance();
    int l = progress->GetCurrentLevel(GameMode::Normal);
    currentLevel = l;
    const int size = LevelCatalogue::kChapterSize;
    // Finishing a chapter's last level opens the next chapter if its state is 1: with 12 levels
    // each, l = 24 checks chapter 3. State 2 is left alone here. The l > 0 test matters because 0
    // % size is also 0.
    if (l > 0 && l % size == 0 && progress->GetChapterState(l / size + 1) == 1)
        progress->SetChapterState(l / size + 1);
    if (MasterControl::Instance) MasterControl::Instance->LogInternet(l / size);
    // The chapter of the next level, not of the last finished one: l = 11 gives 1, l = 12 gives 2.
    currentChapter = l / size + 1;
    if (ChapterButtonManager* chapters = buttonManager.get()) {
        if (chapters->previous) chapters->previous->Hide();
        // With toMenu set, this method does not activate the screen itself; it only passes the
        // flag on to the list below.
        if (!toMenu) {
            Show();
            chapters->Show();
        }
        chapters->SetUp(NormalLevels());
        // The chapter of the next level shut behind its premium: its card set up once more.
        if (ChapterButton* card = chapters->Card(currentChapter);
            card && progress->GetChapterState(currentChapter) == 2)
            card->SetUp(NormalLevels(), currentChapter, 2);
        chapters->Show(toMenu);
    }
    // The summary.
    int total = LevelCatalogue::GetTotalLevel(GameMode::Normal);
    int stars = 0;
    // Levels count from 1, so the loop includes total. Each level adds at most 3 stars to a full
    // bar, hence the 3 * total below.
    for (int level = 1; level <= total; ++level) stars += progress->GetStar(level, GameMode::Normal);
    int finished = progress->GetLevelFinished(GameMode::Normal);
    LanguageComponent::Show(
        starTmp.get(), {"home_stars", "STAR: {0}/{1}", {std::to_string(stars), std::to_string(3 * total)}});
    LanguageComponent::Show(
        levelTmp.get(), {"home_levels", "LEVEL: {0}/{1}", {std::to_string(finished), std::to_string(total)}});
    if (levelImg)
        levelImg->fillAmount =
            std::clamp(static_cast<float>(finished) / static_cast<float>(total), 0.0f, 1.0f);
    if (starImg)
        starImg->fillAmount =
            std::clamp(static_cast<float>(stars) / static_cast<float>(3 * total), 0.0f, 1.0f);
}

void MenuController::Show() {
    gameObject()->SetActive(true);
    ScreenStack::Open(this, screen::menuchap, [this] { ToHome(); });
}

// Deactivation waits a frame, so the object stays active for the rest of the current one; ToHome
// switches it off at once instead.
void MenuController::Hide() {
    StartCoroutine(HideNextFrame());
}

Coroutine MenuController::HideNextFrame() {
    co_await NextFrame{};
    gameObject()->SetActive(false);
}

// Refreshes the cards alone, without opening due chapters or recounting the summary as SetUp does.
void MenuController::ShowList() {
    if (!buttonManager) return;
    buttonManager->Show();
    buttonManager->SetUp(NormalLevels());
    buttonManager->Show(false);
}

void MenuController::ToHome() {
    if (SoundManager::Instance) SoundManager::Instance->ButtonSfx();
    gameObject()->SetActive(false);
    if (Controller::Instance) Controller::Instance->OnClickButtonHome();
}

// Ignored while the screen is hidden, and also when the chapter has no card.
void MenuController::OnChapterOpened(int chapter) {
    if (!gameObject()->activeInHierarchy()) return;
    if (ChapterButton* card = Card(chapter)) card->DisplayUnlock();
}

ZR_REGISTER_COMPONENT(MenuController);

}  // namespace zr
