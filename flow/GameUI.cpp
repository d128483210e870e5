/*
 * Keeps the in-level HUD in step with play: title, target board, round marks, timer or rope
 * length, boosters and speed buttons. Awake subscribes to LevelEvents, through which a level
 * pushes its changes, while SetUp fits the screen to a level record and stores it in levelData,
 * which skips, the countdown and booster event names read later. Booster presses pass through
 * SpendBooster, which uses one from stock or offers a reward, and end in HumanController or
 * GameplayController. The map is fetched again at each use, so no pointer to an earlier level's
 * map is kept here.
 */
#include "flow/GameUI.h"

#include <algorithm>
#include <cmath>

#include "core/GameplayController.h"
#include "core/HumanController.h"
#include "core/LevelEvents.h"
#include "core/LevelGenerator.h"
#include "core/LevelMap.h"
#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/Controller.h"
#include "flow/GameController.h"
#include "objects/BackGroundManager.h"
#include "services/Analytics.h"
#include "services/DevSwitch.h"
#include "services/LanguageComponent.h"
#include "services/LevelCatalogue.h"
#include "services/LevelProgress.h"
#include "services/MasterControl.h"
#include "services/PrefInfo.h"
#include "services/PrefInfo1.h"
#include "services/PrefKeys.h"
#include "services/SoundManager.h"

namespace zr {
namespace {

void SetText(const Ref<Text>& t, const TextKey& s) {
    LanguageComponent::Show(t.get(), s);
}

bool DeveloperSwitch() {
    return DevSwitch::IsOn();
}

void ButtonSound() {
    if (SoundManager::Instance) SoundManager::Instance->ButtonSfx();
}

// The teleport button shows from this level on (the "OptimizeV7" remote switch moves it later).
int FirstTeleportLevel() {
    return PrefKeys::OptimizeV7.Get() == 1 ? 7 : 2;
}

}  // namespace

void GameUI::Awake() {
    // Only the registered instance listens; a second HUD would otherwise answer the same events
    // and, for one, start the countdown twice.
    if (instance != this) return;
    // What level play tells the HUD.
    subs_.emplace_back(LevelEvents::peopleSaved,
                       [this](int saved, int require) { UpdateTarget(saved, require); });
    subs_.emplace_back(LevelEvents::ropeLength,
                       [this](float meters, float fraction) { SetLength(meters, fraction); });
    subs_.emplace_back(LevelEvents::countDownAsked,
                       [this](std::function<void(bool)> action) { StartCountDown(std::move(action)); });
    subs_.emplace_back(LevelEvents::timerChanged,
                       [this](float seconds, float fraction) { SetTimer(seconds, fraction); });
    subs_.emplace_back(LevelEvents::roundChanged, [this](int round) { UpdateRound(round); });
    subs_.emplace_back(LevelEvents::removablesChanged, [this] { CheckErase(); });
    subs_.emplace_back(LevelEvents::teleportChanged, [this] { CheckTele(); });
}

void GameUI::OnDestroy() {
    // The handlers capture a bare this, so the subscriptions must go before the object does.
    subs_.clear();
}

void GameUI::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("levelText", levelText);
    v.field("levelSub", levelSub);
    v.field("targetText", targetText);
    v.field("targetText2", targetText2);
    v.field("startTimerText", startTimerText);
    v.field("timerText", timerText);
    v.field("teleRemainText", teleRemainText);
    v.field("eraseRemainText", eraseRemainText);
    v.field("boardSr", boardSr);
    v.field("normalBoard", normalBoard);
    v.field("enoughBoard", enoughBoard);
    v.field("targetAni", targetAni);
    v.field("boardGap", boardGap);
    v.field("roundObj", roundObj);
    v.field("levelMarks", levelMarks);
    v.field("levelMarkHolder", levelMarkHolder);
    v.field("progressBar", progressBar);
    v.field("lockSprite", lockSprite);
    v.field("unlockSprite", unlockSprite);
    v.field("red", red);
    v.field("timeObj", timeObj);
    v.field("startTimerObj", startTimerObj);
    v.field("timeImg", timeImg);
    v.field("timeColors", timeColors);
    v.field("clockIcon", clockIcon);
    v.field("ropeIcon", ropeIcon);
    v.field("replayBtn", replayBtn);
    v.field("premiumImg", premiumImg);
    v.field("fastForwardBtn", fastForwardBtn);
    v.field("normalSpeedBtn", normalSpeedBtn);
    v.field("teleBooster", teleBooster);
    v.field("eraseBooster", eraseBooster);
    v.field("teleBoosterAdsObj", teleBoosterAdsObj);
    v.field("eraseBoosterAdsObj", eraseBoosterAdsObj);
    v.field("teleBoosterRemainObj", teleBoosterRemainObj);
    v.field("eraseBoosterRemainObj", eraseBoosterRemainObj);
    v.field("eraseBoosterButtonObj", eraseBoosterButtonObj);
    v.field("filterObj", filterObj);
    v.field("handTeleTut", handTeleTut);
    v.field("handEraseTut", handEraseTut);
    v.field("tutFilter", tutFilter);
    v.field("fakeBanner", fakeBanner);
    v.field("mainRT", mainRT);
    v.field("offset", offset);
    v.op("OnClickTele", this, &GameUI::OnClickTele);
    v.op("OnClickErase", this, &GameUI::OnClickErase);
    v.op("SkipLevelIngame", this, &GameUI::SkipLevelIngame);
    v.op("FastForward", this, &GameUI::FastForward);
    v.op("SetNormalSpeed", this, &GameUI::SetNormalSpeed);
    v.op("OnClickReplay", this, &GameUI::OnClickReplay);
    v.op("OnClickPause", this, &GameUI::OnClickPause);
    v.op("SetTeleTop", this, &GameUI::SetTeleTop);
    v.op("SetEraseTop", this, &GameUI::SetEraseTop);
    v.op("SetNormal", this, &GameUI::SetNormal);
}

LevelMap* GameUI::Map() const {
    return LevelGenerator::CurrentMap();
}

// ---- Showing the screen.

void GameUI::Active() {
    gameObject()->SetActive(true);
    if (BackGroundManager::instance) BackGroundManager::instance->DisableEventBg();
}

void GameUI::Deactive() {
    gameObject()->SetActive(false);
}

void GameUI::Clean() {}

void GameUI::OnShowBanner() {
    SetShown(fakeBanner, false);
    if (mainRT) mainRT->setAnchoredPosition({0, 0});
}

// Without a banner the placeholder is shown and mainRT sits offset units lower; OnShowBanner puts
// it back to y = 0.
void GameUI::OnHideBanner() {
    SetShown(fakeBanner, true);
    if (mainRT) mainRT->setAnchoredPosition({0, -static_cast<float>(offset)});
}

// Fits the screen to a new level. It resets what the previous level may have left behind (marks,
// timer, badges, buttons), so each element is set here for every mode or in the mode's own case
// below. It expects the level's map to exist already; without one the target and the rounds fall
// back to 0.
void GameUI::SetUp(const LevelDataRef& data) {
    if (!data) {
        Log::Error("GAME: the HUD was set up without a level record");
        return;
    }
    Controller* app = Controller::Instance;
    if (app) app->ShowBannerImg();
    levelData = data;
    LevelMap* map = Map();
    PlaceBoard();
    // A level of the player's own is called by its title, as its author wrote it.
    SetText(levelText, data->custom.empty() ? TextKey{"level_n", "LEVEL {0}", {std::to_string(data->level)}}
                                            : TextKey{data->title});
    // A level's hint is found by its own (English) wording, so an edited hint shows as written
    // until its translations catch up.
    const std::string hint = map ? map->levelSub : "";
    SetText(levelSub, hint.empty() ? TextKey{} : TextKey{"hint:" + hint, hint});
    UpdateTarget(0, map ? map->totalManRequire : 0);

    int chapter = LevelCatalogue::ChapterOf(data->level);
    SetShown(premiumImg, PlayerPrefs::GetInt(PrefKeys::ChapterPremium(chapter), 0) == 1);
    // The badge sits just before the title, however long the number.
    if (premiumImg && levelText)
        if (auto* badge = premiumImg->GetComponent<RectTransform>()) {
            Vector2 p = badge->anchoredPosition();
            float half = levelText->preferredSize().x / 2;
            // With a title 200 wide and a badge 40 wide, x becomes -(100 + 20 + 10) = -130. The
            // title text must be set before this, because its preferred width is measured here.
            badge->setAnchoredPosition({-(half + badge->size().x / 2 + 10), p.y});
        }

    SetShown(startTimerObj, false);
    SetShown(roundObj, data->mode == GameMode::Challenge);
    SetShown(timeObj, false);
    SetShown(clockIcon, data->mode != GameMode::Limit);
    SetShown(ropeIcon, data->mode == GameMode::Limit);
    SetShown(replayBtn, true);
    RefreshBooster(Booster::Tele);
    RefreshBooster(Booster::Erase);

    // Stays 0 outside Challenge, and UpdateRound then skips its upper bound check.
    currentTotalRound = 0;
    switch (data->mode) {
        case GameMode::Challenge: {
            int total = map ? map->GetTotalRound() : 0;
            if (total <= 0)
                Log::Warning("GAME: ", LevelAssetName(data->mode, data->level), " has no rounds to show");
            // Marks are a fixed set in the scene. Surplus rounds are cut to that number so that
            // the loops and the spacing work on marks that exist.
            if (total > static_cast<int>(levelMarks.size())) {
                Log::Error("GAME: the HUD has ", levelMarks.size(), " round marks and ",
                           LevelAssetName(data->mode, data->level), " has ", total, " rounds");
                total = static_cast<int>(levelMarks.size());
            }
            currentTotalRound = std::max(0, total);
            // The previous level's mark animation has nothing to finish on this level's marks.
            if (markAnim_) StopCoroutine(markAnim_);
            // The handle in markAnim_ outlives the animation, so -1 is what tells UpdateRound that
            // no mark is waiting to be finished.
            markRound_ = -1;
            for (size_t i = 0; i < levelMarks.size(); ++i) {
                if (!levelMarks[i]) continue;
                levelMarks[i]->gameObject()->SetActive(static_cast<int>(i) < currentTotalRound);
                // A mark coloured while the screen was hidden starts the next level plain.
                levelMarks[i]->color = Color::white();
            }
            if (levelMarkHolder) levelMarkHolder->spacing = {MarkSpacing(currentTotalRound), 0};
            if (progressBar) progressBar->fillAmount = 0;
            currentChallengeRound = 0;
            // Lights the first mark. With no rounds there is nothing to light, so the call is left
            // out.
            if (currentTotalRound > 0) UpdateRound(0);
            break;
        }
        case GameMode::Time:
            // The timer stays hidden here; StartCountDown or CountDown shows it once the clock
            // starts.
            SetShown(replayBtn, false);
            break;
        case GameMode::Limit:
            SetShown(timeObj, true);
            // GrowTimer shrinks this object to zero and may have been stopped before it grew back,
            // so full size is restored.
            if (timeObj) timeObj->transform()->setLocalScale(Vector3::one());
            break;
        case GameMode::Normal:
            break;
    }

    // These checks come after the mode switch and read live state, as the level's own events may
    // have fired before this screen was set up.
    CheckErase();
    if (teleBooster)
        teleBooster->gameObject()->SetActive(teleportReady && data->level >= FirstTeleportLevel());
    CheckTele();
    ShowSpeed();
}

// ---- The target board.

void GameUI::FindBoard() {
    // Fields already filled are kept, and the search runs again on later calls while one of these
    // is missing, because the stage may not exist yet on the first call.
    if (boardSr && targetText2 && targetAni) return;
    GameplayController* stage = GameplayController::instance;
    GameObject* board = stage ? stage->boardTransform.get() : nullptr;
    if (!board) return;
    if (!boardSr) boardSr = board->GetComponentInChildren<SpriteRenderer>(true);
    if (!targetText2) targetText2 = board->GetComponentInChildren<TextMesh>(true);
    if (!targetAni) targetAni = board->GetComponentInChildren<Animator>(true);
}

void GameUI::PlaceBoard() {
    FindBoard();
    GameplayController* stage = GameplayController::instance;
    if (!boardSr || !stage || !stage->boardTransform) return;
    // The order is a priority: the first vehicle that is active, stands under the rescue point and
    // has a sprite places the board, and the rest are ignored.
    for (const Ref<GameObject>& vehicle : {stage->ambulanceObj, stage->planeObj, stage->hospitalObj}) {
        // Only a board standing on the rescue point with the vehicles is placed by them.
        Transform* point = stage->boardTransform->transform()->parent();
        if (!vehicle || !vehicle->activeSelf() || !point) continue;
        bool onPoint = false;
        // Climbs the parents, since a vehicle may sit in holders below the point rather than
        // directly on it.
        for (Transform* t = vehicle->transform()->parent(); t && !onPoint; t = t->parent())
            onPoint = t == point;
        if (!onPoint) continue;
        auto* art = vehicle->GetComponent<SpriteRenderer>();
        if (!art || !art->sprite) continue;
        // The vehicles stand on the rescue point (their pivot at the bottom), as the board does.
        float top =
            art->sprite->size().y * (1 - art->sprite->pivot().y) * vehicle->transform()->localScale().y;
        Transform* board = stage->boardTransform->transform();
        Vector3 p = board->localPosition();
        // The vehicle's height on the point (holders between them sit unscaled in y).
        float base = vehicle->transform()->position().y - point->position().y;
        // For a sprite 4 high with its pivot at 0.25 and a scale of 0.5, top is 4 * 0.75 * 0.5 =
        // 1.5; with base 0.5 and a gap of 0.25 the board's y becomes 2.25. The value is absolute,
        // not added to the old y, so repeated calls do not make the board climb.
        board->setLocalPosition({p.x, base + top + boardGap, p.z});
        return;
    }
}

// Refreshes both copies of the count, the HUD's and the one on the board in the level. It looks
// for the board each time, so it also works when an event arrives before SetUp.
void GameUI::UpdateTarget(int current, int total) {
    targetCurrent = current;
    targetTotal = total;
    FindBoard();
    LevelMap* map = Map();
    int required = map ? map->totalManRequire : total;
    // Success shows only once it is certain: people still standing in the level must be picked
    // up too, so they count towards what is needed.
    int standing = map ? map->StandingWaiting() : 0;
    // With total 5, 4 saved and 3 still standing the text reads "4/7" on the normal board. Once 7
    // are saved and nobody stands it reads "7/7" on the other board. The larger of the two numbers
    // is used so that the goal never drops below total.
    int needed = std::max(total, current + standing);
    if (boardSr) {
        const SpritePtr& picture = current >= required && standing == 0 ? enoughBoard : normalBoard;
        // A picture left unset in the scene keeps the current one instead of blanking the board.
        if (picture) boardSr->sprite = picture;
    }
    std::string text = std::to_string(current) + "/" + std::to_string(needed);
    SetText(targetText, text);
    if (targetText2) targetText2->text = text;
    if (targetAni && targetAni->HasState("board_text_ani")) targetAni->Play("board_text_ani");
}

// ---- Rounds.

float GameUI::MarkSpacing(int totalRounds) {
    // One mark has no gap, and the division below would be by zero.
    if (totalRounds <= 1) return 0;
    float t = static_cast<float>(totalRounds);
    // Shares out the span left after the marks between the two outer ones. Five rounds have three
    // inner marks, so each of the four gaps is (kMarkSpan - 3 * kMarkWidth) / 4.
    return (kMarkSpan - (kMarkWidth * t - 2 * kMarkWidth)) / (t - 1);
}

void GameUI::SetMark(int index, const SpritePtr& sprite) {
    // Callers may pass an index without a mark, so the range and the empty slot are tested here
    // once for all of them.
    if (index < 0 || index >= static_cast<int>(levelMarks.size()) || !levelMarks[static_cast<size_t>(index)])
        return;
    if (sprite) levelMarks[static_cast<size_t>(index)]->sprite = sprite;
}

// Moves the progress display to round r, counted from 0. A visible screen animates the bar and
// then unlocks the mark; a hidden one sets its picture at once.
void GameUI::UpdateRound(int r) {
    int total = currentTotalRound;
    if (r < 0 || (total > 0 && r >= total)) {
        Log::Warning("GAME: round ", r, " is outside the level's ", total, " rounds");
        // With 4 rounds, a 6 becomes 3 and a -2 becomes 0, so the display stays usable after the
        // warning.
        r = Mathf::Clamp(r, 0, std::max(0, total - 1));
    }
    currentChallengeRound = r;
    // A mark still lighting up finishes at once, so no reached mark is left half-drawn.
    if (markAnim_ && markRound_ >= 0) {
        StopCoroutine(markAnim_);
        // The bar jumps to the old goal because the next animation reads its start from
        // fillAmount.
        if (progressBar) progressBar->fillAmount = markTarget_;
        SetMark(markRound_, unlockSprite);
    }
    if (gameObject()->activeInHierarchy()) {
        SetMark(r, lockSprite);
        // The first round is 0 and the last is 1: round 2 of 5 gives 2 / 4 = 0.5. A single round
        // would divide by zero, so it stays at 0.
        float target = total > 1 ? static_cast<float>(r) / static_cast<float>(total - 1) : 0.0f;
        // Kept outside the coroutine so that a following UpdateRound can finish this mark if it
        // cuts the animation short.
        markRound_ = r;
        markTarget_ = target;
        markAnim_ = StartCoroutine(MarkAnimation(r, target));
    } else {
        if (r < static_cast<int>(levelMarks.size()) && levelMarks[static_cast<size_t>(r)])
            levelMarks[static_cast<size_t>(r)]->color = red;
        if (progressBar && total > 0)
            progressBar->fillAmount = static_cast<float>(r) / static_cast<float>(total);
    }
    // Later marks are locked again, which also clears unlocked pictures left by an earlier level
    // or a higher round.
    for (int i = r + 1; i < total; ++i) SetMark(i, lockSprite);
}

Coroutine GameUI::MarkAnimation(int r, float target) {
    float start = progressBar ? progressBar->fillAmount : 0.0f;
    float t = 0;
    while (t < 1) {
        co_await NextFrame{};
        // Runs for about a third of a second in unscaled time, so a changed time scale does not
        // affect it. The last step can pass 1, hence the min below and the exact value after the
        // loop.
        t += 3 * Time::unscaledDeltaTime();
        if (progressBar) progressBar->fillAmount = start + std::min(t, 1.0f) * (target - start);
    }
    if (progressBar) progressBar->fillAmount = target;
    SetMark(r, unlockSprite);
    // Tells UpdateRound that this mark is complete and needs no finishing.
    markRound_ = -1;
}

// ---- The timed challenge's start and the timer.

void GameUI::StartCountDown(std::function<void(bool)> action) {
    // A newer request replaces the old one, so two countdowns never drive the same text or both
    // start the clock.
    if (countDown_) StopCoroutine(countDown_);
    if (!gameObject()->activeInHierarchy()) {
        // Without the screen the clock must still start, or the level could never be played.
        Log::Warning("GAME: the HUD is hidden; the timed level starts without its countdown");
        // Hidden means no coroutine: the level's action is called at once, within this call,
        // instead of after the numbers.
        if (action) action(false);
        SetShown(timeObj, true);
        return;
    }
    countDown_ = StartCoroutine(CountDown(std::move(action)));
}

Coroutine GameUI::CountDown(std::function<void(bool)> action) {
    // The map asks during its set-up, before this screen has the new level's record.
    co_await NextFrame{};
    // Compared by content with the level last counted down. A retry of the same level skips the
    // numbers and starts the clock after one frame; level 0 does not count as a replay.
    bool replay =
        previousData && previousData->level != 0 && levelData && previousData->Equals(levelData.get());
    if (!replay) {
        previousData = levelData;
        SetShown(startTimerObj, true);
        int counter = 3;
        for (int i = 0; i < 3; ++i) {
            // Lowered before it is shown, so the player sees 2, 1 and 0 for one second each.
            --counter;
            SetText(startTimerText, std::to_string(counter));
            co_await WaitForSeconds{1.0f};
        }
        SetShown(startTimerObj, false);
    }
    // Called on both paths, replay or not, since the level's clock waits for it.
    if (action) action(false);
    SetShown(timeObj, true);
    co_await GrowTimer();
}

Coroutine GameUI::GrowTimer() {
    if (!timeObj) co_return;
    Transform* t = timeObj->transform();
    t->setLocalScale(Vector3::zero());
    // Each frame closes 24% of the remaining gap: 0, 0.24, 0.4224 and so on. The steps only
    // approach 1, so the loop stops at 0.99, after 17 frames, and the line after it sets full
    // size. The pace follows the frame rate, not the clock.
    while (t->localScale().x < 0.99f) {
        co_await NextFrame{};
        t->setLocalScale(Vector3::LerpUnclamped(t->localScale(), Vector3::one(), 0.24f));
    }
    t->setLocalScale(Vector3::one());
}

// Maps the remaining share to one of four colours, 0 for nearly full and 3 for nearly empty. NaN
// counts as empty.
int GameUI::TimeColorIndex(float fraction) {
    if (std::isnan(fraction)) return 3;
    // Kept in float arithmetic so 0.8 reads as 80 %, as the timer's designers wrote it.
    float percent = Mathf::Clamp(fraction, -1.0f, 2.0f) * 100.0f - 1.0f;
    // 1.0 gives 99 / 25 = 3 and colour 0, 0.5 gives 49 / 25 = 1 and colour 2, and 0.25 gives 24 /
    // 25 = 0 and colour 3. The earlier clamp keeps infinities out of the integer conversion; the
    // later one covers shares below 0 or above 1.
    int k = static_cast<int>(percent) / 25;
    return Mathf::Clamp(3 - k, 0, 3);
}

void GameUI::PaintTime(float fraction) {
    if (std::isnan(fraction)) {
        // Timer updates can come in quick succession, so each kind of bad input is logged once per
        // HUD.
        if (!warnedNaN_) Log::Warning("GAME: the HUD's timer was given NaN; shown as empty");
        warnedNaN_ = true;
        fraction = 0;
    }
    if (!timeImg) return;
    timeImg->fillAmount = Mathf::Clamp01(fraction);
    // TimeColorIndex returns 0 to 3, so exactly four entries are needed. Otherwise the bar keeps
    // its colour but its fill is already right.
    if (timeColors.size() != 4) {
        if (!warnedColors_)
            Log::Warning("GAME: the HUD's timeColors holds ", timeColors.size(), " colours, not 4");
        warnedColors_ = true;
        return;
    }
    timeImg->color = timeColors[static_cast<size_t>(TimeColorIndex(fraction))];
}

void GameUI::SetTimer(float seconds, float fraction) {
    // Converting NaN or infinity to int is undefined, so they show as 0. Fractions are cut off:
    // 12.9 shows 12.
    int whole = std::isfinite(seconds) ? static_cast<int>(seconds) : 0;
    SetText(timerText, std::to_string(whole));
    PaintTime(fraction);
}

// Shares the timer's text and bar, so a level should report either rope or time, not both.
void GameUI::SetLength(float meters, float fraction) {
    lengthMeter = meters;
    lengthTime = fraction;
    // The shown figure is four times the length, cut to a whole number: 2.6 gives 10.4 and reads
    // "10m".
    int shown = std::isfinite(meters) ? static_cast<int>(meters * 4) : 0;
    SetText(timerText, {"rope_length_m", "{0}m", {std::to_string(shown)}});
    PaintTime(fraction);
}

// ---- Boosters.

// The two boosters differ only in these.
struct GameUI::BoosterRow {
    IntPrefKey count;
    // Pointers to members, not references to objects, so one row serves whichever HUD it is
    // applied to.
    Ref<GameObject> GameUI::*adsObj;
    Ref<GameObject> GameUI::*remainObj;
    Ref<Text> GameUI::*remainText;
    const char* adsEvent;
    void (GameUI::*use)();
};

const GameUI::BoosterRow& GameUI::Row(Booster b) {
    // Static, so a row outlives the call; the reward's grant in SpendBooster keeps a reference to
    // it.
    static const BoosterRow tele{PrefKeys::TeleBooster,         &GameUI::teleBoosterAdsObj,
                                 &GameUI::teleBoosterRemainObj, &GameUI::teleRemainText,
                                 "Ads_Booster_Portal_Level_",   &GameUI::UseTele};
    static const BoosterRow erase{PrefKeys::EraseBooster,          &GameUI::eraseBoosterAdsObj,
                                  &GameUI::eraseBoosterRemainObj,  &GameUI::eraseRemainText,
                                  "Ads_Booster_RemoveTrap_Level_", &GameUI::UseErase};
    return b == Booster::Tele ? tele : erase;
}

// Uses one booster, from stock if there is one and otherwise through a reward offer. In the reward
// case the stock is not touched and the use happens later, inside the grant.
void GameUI::SpendBooster(Booster b) {
    const BoosterRow& row = Row(b);
    int count = row.count.Get();
    if (count <= 0 && !DeveloperSwitch()) {
        if (!MasterControl::Instance) return;
        Ref<GameUI> self = this;
        MasterControl::Instance->OfferReward(
            {.placement = row.adsEvent, .owner = Ref<Component>(this), .grant = [self, &row] {
                 // Logged inside the grant, so it counts rewards that were given, not offers. The
                 // use function then logs its own event as well.
                 Analytics::LogEvent(self->BoosterEvent(row.adsEvent));
                 (self.get()->*row.use)();
             }});
        return;
    }
    // The developer switch lets a booster through at 0; the count does not go below it.
    row.count.Set(std::max(0, count - 1));
    (this->*row.use)();
    // Going from 1 to 0 swaps the remaining count for the advertisement mark.
    RefreshBooster(b);
}

// Exactly one of the two marks is shown: the advertisement at 0 or below, the count above it.
void GameUI::RefreshBooster(Booster b) {
    const BoosterRow& row = Row(b);
    int count = row.count.Get();
    SetShown(this->*row.adsObj, count <= 0);
    SetShown(this->*row.remainObj, count > 0);
    if (count > 0) SetText(this->*row.remainText, std::to_string(count));
}

// Joins the prefix, the mode as a number, an underscore and the converted level. Without a level
// record both numbers are 0, so an event can still be named.
std::string GameUI::BoosterEvent(const char* what) const {
    int mode = levelData ? static_cast<int>(levelData->mode) : 0;
    int level = levelData ? levelData->level : 0;
    return std::string(what) + std::to_string(mode) + "_" + LevelCatalogue::convertLv(level);
}

void GameUI::CheckErase() {
    ++eraseChecks;
    GameplayController* stage = GameplayController::instance;
    // The button follows the stage's list, so it disappears with the last removable object and
    // stays hidden without a stage.
    SetShown(eraseBoosterButtonObj, stage && !stage->listRemovableObjectInLevel.empty());
}

void GameUI::CheckTele() {
    if (!teleBooster) return;
    HumanController* people = HumanController::instance;
    LevelMap* map = Map();
    bool someoneLeft = people && people->currentHuman < people->totalMan;
    // Either the map's totals allow it or more than five people are left: of 20 people, 14 moved
    // on gives 19 < 20 and passes, while 15 gives 20 and does not.
    bool enough = (map && map->totalManOrigin >= map->totalManMax) ||
                  (people && people->currentHuman + 5 < people->totalMan);
    teleBooster->interactable = someoneLeft && enough;
}

// Ends the running booster tutorial and returns whether it did. With teleOnly set, a tutorial for
// the other booster is left running.
bool GameUI::EndTutorial(bool teleOnly) {
    // The tutorial may be gone without having cleared itself; its callback is then dropped unused.
    if (!tutorial_) {
        tutorialEnd_ = nullptr;
        return false;
    }
    if (teleOnly && !tutorialIsTele_) return false;
    // Taken out and the state cleared before the call, so a callback that registers the next
    // tutorial or clears this one does not have its change overwritten.
    std::function<void()> end = std::move(tutorialEnd_);
    tutorial_ = nullptr;
    if (end) end();
    return true;
}

void GameUI::SetBoosterTutorial(Component* tutorial, bool isTele, std::function<void()> onEnd) {
    tutorial_ = tutorial;
    tutorialIsTele_ = isTele;
    tutorialEnd_ = std::move(onEnd);
}

void GameUI::ClearBoosterTutorial(Component* tutorial) {
    // Only the tutorial now registered may clear the state; a late call from an older one must not
    // remove its successor.
    if (tutorial_.get() != tutorial) return;
    tutorial_ = nullptr;
    tutorialEnd_ = nullptr;
}

void GameUI::OnClickTele() {
    // The button is hidden until the teleport sequence exists; a press that slips through does nothing.
    if (!teleportReady) return;
    // Teleporting people are not "moving": a press while a run goes on would start a second run
    // over the same queue and spend a booster for nothing.
    if (HumanController* people = HumanController::instance;
        people && (people->IsHumenMoving() || people->isTeleport))
        return;
    // Comes after the checks, so a refused press leaves the tutorial waiting for a press that
    // counts.
    EndTutorial(true);
    ButtonSound();
    SpendBooster(Booster::Tele);
}

// Reached through the booster's row, both from stock and from a reward.
void GameUI::UseTele() {
    Analytics::LogEvent(BoosterEvent("Use_Booster_Portal_Level_"));
    if (HumanController::instance) HumanController::instance->OnTele();
}

void GameUI::OnClickErase() {
    ButtonSound();
    HumanController* people = HumanController::instance;
    // With nobody left to move, an erase would be wasted. The sound has already played, so the
    // press still gets an answer.
    if (people && people->currentHuman >= people->totalMan) return;
    // Already aiming: a second press would spend a booster for the same tap.
    if (GameplayController::instance && GameplayController::instance->isBoosting) return;
    // Unlike the teleport button, this press ends either booster's tutorial.
    EndTutorial(false);
    SpendBooster(Booster::Erase);
}

void GameUI::UseErase() {
    Analytics::LogEvent(BoosterEvent("Use_Booster_RemoveTrap_Level_"));
    if (GameplayController::instance) GameplayController::instance->OnEraseBoosting();
}

// ---- Skip, speed, replay, pause.

void GameUI::SkipLevelIngame() {
    if (SoundManager::Instance) SoundManager::Instance->StopSFX();
    if (!MasterControl::Instance) {
        // Without MasterControl no reward can be offered, so only the developer switch lets the
        // skip through.
        if (DeveloperSwitch()) Skip();
        return;
    }
    Ref<GameUI> self = this;
    MasterControl::Instance->OfferReward(
        {.placement = "skip in a level", .owner = Ref<Component>(this), .grant = [self] { self->Skip(); }});
}

// Runs as the reward's grant or directly for a developer. The skip is recorded before NextLevel,
// while levelData still describes the level being left.
void GameUI::Skip() {
    if (!levelData) return;
    // A level of the player's own has no progress to skip past.
    if (levelData->custom.empty()) LevelProgress::RecordSkip(levelData->level, levelData->mode);
    if (GameController::instance) GameController::instance->StopCorou();
    if (Controller::Instance) Controller::Instance->NextLevel(true);
}

void GameUI::FastForward() {
    // The speed lives in HumanController, not here; ShowSpeed reads it back, so without one the
    // buttons keep showing normal speed.
    if (HumanController::instance) HumanController::instance->speed = kFastSpeed;
    ShowSpeed();
}

void GameUI::SetNormalSpeed() {
    if (HumanController::instance) HumanController::instance->speed = kNormalSpeed;
    ShowSpeed();
}

// Exactly one of the two buttons shows, the one that would change the current speed. SetUp calls
// this too, as the speed may have changed since the last level.
void GameUI::ShowSpeed() {
    bool fast = HumanController::instance && HumanController::instance->speed > kNormalSpeed;
    SetShown(fastForwardBtn, !fast);
    SetShown(normalSpeedBtn, fast);
}

void GameUI::OnClickReplay() {
    if (Controller::Instance) Controller::Instance->Retry();
}

void GameUI::OnClickPause() {
    if (Controller::Instance) Controller::Instance->OnClickPauseButton();
}

// ---- Tutorial draw order.

void GameUI::SetTeleTop() {
    // Later siblings draw over earlier ones. The filter goes last first and the booster after it,
    // so the booster alone stands above the filter; the other order would cover it.
    if (filterObj) filterObj->transform()->SetAsLastSibling();
    if (teleBooster) teleBooster->transform()->SetAsLastSibling();
}

void GameUI::SetEraseTop() {
    if (filterObj) filterObj->transform()->SetAsLastSibling();
    if (eraseBooster) eraseBooster->transform()->SetAsLastSibling();
}

// Lifts both boosters above the filter, so neither stays covered after a tutorial; the filter
// itself is not moved or hidden here.
void GameUI::SetNormal() {
    if (teleBooster) teleBooster->transform()->SetAsLastSibling();
    if (eraseBooster) eraseBooster->transform()->SetAsLastSibling();
}

ZR_REGISTER_COMPONENT(GameUI);

}  // namespace zr
