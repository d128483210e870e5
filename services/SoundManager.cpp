/*
 * Plays the game's music and sound effects over two audio channels, one for each. Awake makes sure
 * both channels exist, then Start applies the stored volumes and begins a random playlist, which
 * Update continues whenever a piece ends. Most named effects pass their clip and level to Cue,
 * which sets the effects channel's volume and plays the clip once; Dance and Ads instead occupy a
 * whole channel. The flag playlist_ tells Update whether the music channel currently belongs to
 * the playlist.
 */
#include "services/SoundManager.h"

#include <cmath>

#include "engine/audio/ClipLibrary.h"
#include "engine/audio/MusicComposer.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "services/PrefKeys.h"

// The playlist moves on when a piece has played to its end on the music channel, not after a
// timer: a timer in game time would run fast or slow with the time scale (levels pause it for a
// moment at set-up; the pause panel stops it), while the channel's own position stands still
// exactly when the music does (pitch 0) and runs at its real rate otherwise.

namespace zr {

ZR_REGISTER_COMPONENT(SoundManager);

namespace {
// Slot i holds the clip whose name ends in i, and cues that use fixed positions, such as Whistle
// with stickAudio_3, rely on that.
std::vector<AudioClipPtr> Clips(const std::string& prefix, int count) {
    std::vector<AudioClipPtr> out;
    for (int i = 0; i < count; ++i) out.push_back(ClipLibrary::Find(prefix + std::to_string(i)));
    return out;
}
}  // namespace

SoundManager::SoundManager()
    : button(ClipLibrary::Find("button")),
      ballCollision(ClipLibrary::Find("ballCollision")),
      ballVBall(ClipLibrary::Find("ballVBall")),
      objVGlass(ClipLibrary::Find("objVGlass")),
      starAppear(ClipLibrary::Find("starAppear")),
      coin(ClipLibrary::Find("coin")),
      objVObj(ClipLibrary::Find("objVObj")),
      spring(ClipLibrary::Find("spring")),
      objVBallon(ClipLibrary::Find("objVBallon")),
      teleport(ClipLibrary::Find("teleport")),
      water(ClipLibrary::Find("water")),
      ads(ClipLibrary::Find("ads")),
      ballExplose(ClipLibrary::Find("ballExplose")),
      snoring(ClipLibrary::Find("snoring")),
      dance(ClipLibrary::Find("dance")),
      fireWork(ClipLibrary::Find("fireWork")),
      chew(ClipLibrary::Find("chew")),
      chew2(ClipLibrary::Find("chew2")),
      chew3(ClipLibrary::Find("chew3")),
      falling(ClipLibrary::Find("falling")),
      boom(ClipLibrary::Find("boom")),
      alarm(ClipLibrary::Find("alarm")),
      girlLaugh(ClipLibrary::Find("girlLaugh")),
      endChapter(ClipLibrary::Find("endChapter")),
      slap(ClipLibrary::Find("slap")),
      fireWorkFly(ClipLibrary::Find("fireWorkFly")),
      fireWorkAcive(ClipLibrary::Find("fireWorkAcive")),
      cupDrop(ClipLibrary::Find("cupDrop")),
      cupdrop2(ClipLibrary::Find("cupdrop2")),
      waterDrop(ClipLibrary::Find("waterDrop")),
      water_filling(ClipLibrary::Find("water_filling")),
      gameOver(ClipLibrary::Find("gameOver")),
      tiengmuoi(ClipLibrary::Find("tiengmuoi")),
      ditrenco(ClipLibrary::Find("ditrenco")),
      nemdep(ClipLibrary::Find("nemdep")),
      breakGlass(Clips("breakGlass_", 3)),
      stickAngry(Clips("stickAngry_", 3)),
      bg(Clips("bg_", MusicComposer::kPieces)),
      stickAudio(Clips("stickAudio_", 4)),
      antao(Clips("antao_", 3)) {}

// The playlist's own state, playlist_ and playlistRandom_, is not visited: Start seeds the
// generator and BG sets the flag. A new field or cue has to be added here to be reachable by name.
void SoundManager::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("sound", sound);
    v.field("sfx", sfx);
    v.field("button", button);
    v.field("ballCollision", ballCollision);
    v.field("ballVBall", ballVBall);
    v.field("objVGlass", objVGlass);
    v.field("breakGlass", breakGlass);
    v.field("starAppear", starAppear);
    v.field("coin", coin);
    v.field("objVObj", objVObj);
    v.field("spring", spring);
    v.field("objVBallon", objVBallon);
    v.field("teleport", teleport);
    v.field("water", water);
    v.field("stickAngry", stickAngry);
    v.field("bg", bg);
    v.field("ads", ads);
    v.field("ballExplose", ballExplose);
    v.field("snoring", snoring);
    v.field("dance", dance);
    v.field("fireWork", fireWork);
    v.field("chew", chew);
    v.field("chew2", chew2);
    v.field("chew3", chew3);
    v.field("falling", falling);
    v.field("stickAudio", stickAudio);
    v.field("boom", boom);
    v.field("alarm", alarm);
    v.field("girlLaugh", girlLaugh);
    v.field("endChapter", endChapter);
    v.field("slap", slap);
    v.field("fireWorkFly", fireWorkFly);
    v.field("fireWorkAcive", fireWorkAcive);
    v.field("cupDrop", cupDrop);
    v.field("cupdrop2", cupdrop2);
    v.field("waterDrop", waterDrop);
    v.field("water_filling", water_filling);
    v.field("gameOver", gameOver);
    v.field("tiengmuoi", tiengmuoi);
    v.field("ditrenco", ditrenco);
    v.field("antao", antao);
    v.field("nemdep", nemdep);
    v.field("timer1", timer1);
    v.field("timeDelay1", timeDelay1);
    v.field("timer", timer);
    v.field("timeDelay", timeDelay);
    v.field("whistleRan", whistleRan);
    v.field("a", a);
    v.field("b", b);
    v.field("temp", temp);
    v.field("sfxPitch", sfxPitch);
    v.field("soundPitch", soundPitch);
    v.field("preloadClips", preloadClips);

    // Every operation without arguments can be called by name (animation events, call lists).
    v.op("UpdatePitch", this, &SoundManager::UpdatePitch);
    v.op("BG", this, &SoundManager::BG);
    v.op("PauseSound", this, &SoundManager::PauseSound);
    v.op("ContinueSound", this, &SoundManager::ContinueSound);
    v.op("MinPitch", this, &SoundManager::MinPitch);
    v.op("MaxPitch", this, &SoundManager::MaxPitch);
    v.op("StopSFX", this, &SoundManager::StopSFX);
    v.op("Stop", this, &SoundManager::Stop);
    v.op("ContinueGameSound", this, &SoundManager::ContinueGameSound);
    v.op("Ads", this, &SoundManager::Ads);
    v.op("ButtonSfx", this, &SoundManager::ButtonSfx);
    v.op("FireWorkFly", this, &SoundManager::FireWorkFly);
    v.op("FireWorkActive", this, &SoundManager::FireWorkActive);
    v.op("FireWork", this, &SoundManager::FireWork);
    v.op("EndChapter", this, &SoundManager::EndChapter);
    v.op("Slap", this, &SoundManager::Slap);
    v.op("GirlLaugh", this, &SoundManager::GirlLaugh);
    v.op("CatchedThief", this, &SoundManager::CatchedThief);
    v.op("Laugh", this, &SoundManager::Laugh);
    v.op("StickHurt", this, &SoundManager::StickHurt);
    v.op("Whistle", this, &SoundManager::Whistle);
    v.op("Stick", this, &SoundManager::Stick);
    v.op("Alarm", this, &SoundManager::Alarm);
    v.op("Falling", this, &SoundManager::Falling);
    v.op("Chew", this, &SoundManager::Chew);
    v.op("Snoring", this, &SoundManager::Snoring);
    v.op("Dance", this, &SoundManager::Dance);
    v.op("TiengMuoi", this, &SoundManager::TiengMuoi);
    v.op("DiTrenCo", this, &SoundManager::DiTrenCo);
    v.op("AnTao", this, &SoundManager::AnTao);
    v.op("NemDep", this, &SoundManager::NemDep);
    v.op("Boom", this, &SoundManager::Boom);
    v.op("BallCollisionSfx", this, &SoundManager::BallCollisionSfx);
    v.op("BallVBall", this, &SoundManager::BallVBall);
    v.op("Balloon", this, &SoundManager::Balloon);
    v.op("BallExplose", this, &SoundManager::BallExplose);
    v.op("ObjVGlass", this, &SoundManager::ObjVGlass);
    v.op("BreakGlass", this, &SoundManager::BreakGlass);
    v.op("ObjVObj", this, &SoundManager::ObjVObj);
    v.op("Spring", this, &SoundManager::Spring);
    v.op("WaterDrop", this, &SoundManager::WaterDrop);
    v.op("Teleport", this, &SoundManager::Teleport);
    v.op("CupDrop", this, &SoundManager::CupDrop);
    v.op("StarAppear", this, &SoundManager::StarAppear);
    v.op("GameOver", this, &SoundManager::GameOver);
    v.op("Coin", this, &SoundManager::Coin);
    v.op("CupDrop2", this, &SoundManager::CupDrop2);
    v.op("WaterDropHome", this, &SoundManager::WaterDropHome);
    v.op("WaterFilling", this, &SoundManager::WaterFilling);
}

AudioSource* SoundManager::MakeChannel(const char* name) {
    GameObject* go = GameObject::Create(name, gameObject());
    return go->AddComponent<AudioSource>();
}

// A channel that is already assigned is kept; only a missing one is created. This has to happen
// before Start, whose UpdatePitch and BG work on the channels.
void SoundManager::Awake() {
    if (!sound) sound = MakeChannel("Music");
    if (!sfx) sfx = MakeChannel("Effects");
}

void SoundManager::Start() {
    if (preloadClips) ClipLibrary::PrepareAllInBackground();
    // Folds the upper half of the seed into the lower and sets the lowest bit, because xorshift
    // never leaves the state 0. A seed of 0 gives 1. With its own state the playlist takes no
    // draws from the shared Random sequence.
    playlistRandom_ = static_cast<uint32_t>(Random::Seed() ^ (Random::Seed() >> 32)) | 1u;
    // Copies of the stored volumes as they were at start; UpdatePitch reads the store itself and
    // does not use them.
    sfxPitch = static_cast<float>(PrefKeys::Sfx.Get());
    soundPitch = static_cast<float>(PrefKeys::Sound.Get());
    // Volumes are applied before BG so that the first piece already begins at the stored level.
    UpdatePitch();
    BG();
}

void SoundManager::Update() {
    // Without the playlist_ test the loop started by Ads could be replaced here, and a failed BG
    // would be retried every frame. A channel that is switched off is skipped, as its silence does
    // not mean that the piece has ended.
    if (playlist_ && sound && sound->isActiveAndEnabled() && !sound->isPlaying()) BG();
}

void SoundManager::OnDestroy() {}

// ---- Channel control.

void SoundManager::UpdatePitch() {
    // Sets volumes, not pitch. It also undoes the level the last cue left on the effects channel,
    // so call it after changing either setting.
    if (sfx) sfx->setVolume(static_cast<float>(PrefKeys::Sfx.Get()));
    if (sound) sound->setVolume(static_cast<float>(PrefKeys::Sound.Get()));
}

void SoundManager::BG() {
    // Cleared first so that each early return below leaves the playlist off; it is set again only
    // once a piece has been started.
    playlist_ = false;
    if (!sound) {
        Log::Error("AUDIO: SoundManager has no music channel");
        return;
    }
    if (bg.empty()) {
        Log::Warning("AUDIO: SoundManager has no background music");
        return;
    }
    // xorshift32 on the playlist's own state.
    playlistRandom_ ^= playlistRandom_ << 13;
    playlistRandom_ ^= playlistRandom_ >> 17;
    playlistRandom_ ^= playlistRandom_ << 5;
    // From state 1 the three shifts give 8193, 8193 and 270369; with five pieces that picks index
    // 4. Nothing excludes the previous piece, so one may play twice running.
    const AudioClipPtr& piece = bg[playlistRandom_ % bg.size()];
    // A missing or empty piece would end at once and be replaced every frame: stop instead.
    if (!piece || piece->samples() == 0) {
        Log::Error("AUDIO: a background music piece is missing; the playlist stops");
        return;
    }
    // Passes false where Ads and Dance pass true: the piece has to end for Update to move on to
    // the next.
    sound->Play(piece, false);
    playlist_ = true;
}

// The order matters: the effects are stopped before the button click is started, or the click
// would be cut off. MinPitch touches only the music channel, so the click is still heard.
void SoundManager::PauseSound() {
    StopSFX();
    ButtonSfx();
    MinPitch();
}

void SoundManager::ContinueSound() {
    MaxPitch();
}

// Holds the music in place without changing playlist_ or the clip; MaxPitch lets it run on.
void SoundManager::MinPitch() {
    if (sound) sound->setPitch(0.0f);
}

void SoundManager::MaxPitch() {
    if (sound) sound->setPitch(1.0f);
}

void SoundManager::StopSFX() {
    if (!sfx) {
        Log::Error("AUDIO: cannot stop the effects: SoundManager has no effects channel");
        return;
    }
    sfx->Stop();
}

// Takes the clip off the effects channel and leaves the music alone. A later ContinueGameSound
// then has no clip to play until another is set, for instance by Dance.
void SoundManager::Stop() {
    if (sfx) sfx->setClip(nullptr);
}

void SoundManager::ContinueGameSound() {
    if (sfx) sfx->Play();
}

void SoundManager::Ads() {
    if (!sound) return;
    if (!dance) Log::Error("AUDIO: Ads: no dance clip to play");
    // Takes the music channel away from the playlist; music returns only when BG is called again.
    playlist_ = false;
    sound->Play(dance, true);
}

// Unlike Cue, this leaves the channel's volume as it stands and applies the given volume to this
// one shot.
void SoundManager::PlaySFX(const AudioClipPtr& clip, float volume) {
    if (!sfx) {
        Log::Error("AUDIO: PlaySFX: SoundManager has no effects channel");
        return;
    }
    if (std::isnan(volume)) {
        Log::Warning("AUDIO: PlaySFX with a NaN volume ignored");
        return;
    }
    sfx->PlayOneShot(clip, volume);
}

// ---- Cues.

void SoundManager::Cue(const char* cue, const AudioClipPtr& clip, float level, bool stopFirst) {
    // The level goes to the channel, not to the single shot, so it stays in force afterwards:
    // after EndChapter the channel remains at 0.7 until another cue, Dance or UpdatePitch changes
    // it. Volume and stopFirst take effect even when the clip turns out to be missing.
    if (!sfx) {
        Log::Error("AUDIO: ", cue, ": SoundManager has no effects channel");
        return;
    }
    if (stopFirst) sfx->Stop();
    // Effects switched off (volume 0) stay off: the cue then plays silently.
    if (sfx->volume() != 0.0f) sfx->setVolume(level);
    if (!clip) {
        Log::Error("AUDIO: ", cue, ": no clip to play");
        return;
    }
    sfx->PlayOneShot(clip, 1.0f);
}

// A null result is passed on to Cue, which logs again under the cue's name, so one missing list
// entry gives two errors.
AudioClipPtr SoundManager::Pick(const std::vector<AudioClipPtr>& list, size_t i, const char* field) const {
    if (i < list.size() && list[i]) return list[i];
    Log::Error("AUDIO: SoundManager.", field, "[", i, "] is missing");
    return nullptr;
}

// Draws from min up to but not including max, again and again until the result differs from temp,
// the previous pick. With temp 1 and the range 0 to 3 the result is 0 or 2. The width test stops
// the loop from running forever when only one value is possible.
int SoundManager::RandomStick(int min, int max) {
    int r = Random::Range(min, max);
    while (max - min > 1 && r == temp) r = Random::Range(min, max);
    return r;
}

void SoundManager::ButtonSfx() {
    Cue("ButtonSfx", button, 1.0f);
}
void SoundManager::FireWorkFly() {
    Cue("FireWorkFly", fireWorkFly, 1.0f, true);
}
void SoundManager::FireWorkActive() {
    Cue("FireWorkActive", fireWorkAcive, 1.0f);
}
void SoundManager::FireWork() {
    Cue("FireWork", fireWork, 1.0f);
}
void SoundManager::EndChapter() {
    Cue("EndChapter", endChapter, 0.7f);
}
void SoundManager::Slap() {
    Cue("Slap", slap, 1.0f, true);
}
void SoundManager::GirlLaugh() {
    Cue("GirlLaugh", girlLaugh, 1.0f, true);
}
// The positions in stickAudio are fixed: 0 for Laugh, 1 here, 2 for StickHurt and 3 for Whistle.
// Reordering the list swaps the sounds.
void SoundManager::CatchedThief() {
    Cue("CatchedThief", Pick(stickAudio, 1, "stickAudio"), 1.0f, true);
}
void SoundManager::Laugh() {
    Cue("Laugh", Pick(stickAudio, 0, "stickAudio"), 1.0f);
}
void SoundManager::StickHurt() {
    Cue("StickHurt", Pick(stickAudio, 2, "stickAudio"), 1.0f);
}

void SoundManager::Whistle() {
    // Every third call is loud: counts 0, 1, 2, 3 give 0.8, 0.1, 0.1, 0.8. The count also advances
    // while effects are switched off.
    const float level = whistleRan % 3 == 0 ? 0.8f : 0.1f;
    ++whistleRan;
    Cue("Whistle", Pick(stickAudio, 3, "stickAudio"), level);
}

void SoundManager::Stick() {
    // At most the first three entries are used, however long the list is.
    int i = RandomStick(0, static_cast<int>(std::min<size_t>(stickAngry.size(), 3)));
    // Remembered so that the next RandomStick avoids repeating this clip.
    temp = i;
    Cue("Stick", Pick(stickAngry, static_cast<size_t>(i), "stickAngry"), 1.0f);
}

void SoundManager::Alarm() {
    Cue("Alarm", alarm, 0.5f);
}
void SoundManager::Falling() {
    Cue("Falling", falling, 1.0f);
}

void SoundManager::Chew() {
    // One call in three is heard: b at 0 plays, 1 and 2 are silent, 3 plays again. The count
    // advances before the silent return, otherwise it would stick at 1.
    const bool plays = b % 3 == 0;
    ++b;
    if (!plays) return;
    const AudioClipPtr* pick[3] = {&chew, &chew2, &chew3};
    Cue("Chew", *pick[Random::Range(0, 3)], 1.0f);
}

// The same one-in-three rule as Chew, on its own counter, so the two do not shift each other's
// rhythm.
void SoundManager::Snoring() {
    const bool plays = a % 3 == 0;
    ++a;
    if (plays) Cue("Snoring", snoring, 1.0f);
}

void SoundManager::Dance() {
    if (!sfx) {
        Log::Error("AUDIO: Dance: SoundManager has no effects channel");
        return;
    }
    if (sfx->volume() != 0.0f) sfx->setVolume(1.0f);
    // Occupies the channel itself instead of playing a one-shot, so the sound goes on until
    // StopSFX or a cue with stopFirst, such as Slap, stops the channel.
    sfx->Play(dance, true);
}

void SoundManager::TiengMuoi() {
    Cue("TiengMuoi", tiengmuoi, 1.0f);
}
void SoundManager::DiTrenCo() {
    Cue("DiTrenCo", ditrenco, 1.0f);
}

// The draw covers the list's current length, so added clips join in without a change here.
void SoundManager::AnTao() {
    Cue("AnTao", Pick(antao, static_cast<size_t>(Random::Range(0, static_cast<int>(antao.size()))), "antao"),
        1.0f);
}

void SoundManager::NemDep() {
    Cue("NemDep", nemdep, 1.0f);
}
void SoundManager::Boom() {
    Cue("Boom", boom, 1.0f);
}
void SoundManager::BallCollisionSfx() {
    Cue("BallCollisionSfx", ballCollision, 1.0f);
}
void SoundManager::BallVBall() {
    Cue("BallVBall", ballVBall, 1.0f);
}
void SoundManager::Balloon() {
    Cue("Balloon", objVBallon, 1.0f);
}
void SoundManager::BallExplose() {
    Cue("BallExplose", ballExplose, 1.0f);
}

void SoundManager::ObjVGlass() {
    const float now = static_cast<float>(Time::time());
    // timer1 is the earliest time the next hit may sound, which thins out bursts of contacts. With
    // a delay of 0.2, a hit at 5.0 plays and sets 5.2; one at 5.1 is dropped and does not extend
    // the wait.
    if (now < timer1) return;
    timer1 = now + timeDelay1;
    Cue("ObjVGlass", objVGlass, 1.0f);
}

void SoundManager::BreakGlass() {
    const float now = static_cast<float>(Time::time());
    if (now < timer) return;
    // A separate timer from ObjVGlass, so a light touch on glass never silences a break. It is set
    // before the clip is picked, so a missing clip also uses up the interval.
    timer = now + timeDelay;
    const size_t i = static_cast<size_t>(Random::Range(0, static_cast<int>(breakGlass.size())));
    Cue("BreakGlass", Pick(breakGlass, i, "breakGlass"), 1.0f);
}

void SoundManager::ObjVObj() {
    Cue("ObjVObj", objVObj, 1.0f);
}
void SoundManager::Spring() {
    Cue("Spring", spring, 1.0f);
}
// Uses the water clip; the clip named waterDrop belongs to WaterDropHome.
void SoundManager::WaterDrop() {
    Cue("WaterDrop", water, 1.0f);
}
void SoundManager::Teleport() {
    Cue("Teleport", teleport, 1.0f);
}
void SoundManager::CupDrop() {
    Cue("CupDrop", cupDrop, 1.0f);
}
// Sounds at 0.8, slightly below most cues, unless effects are switched off.
void SoundManager::StarAppear() {
    Cue("StarAppear", starAppear, 0.8f);
}
void SoundManager::GameOver() {
    Cue("GameOver", gameOver, 1.0f);
}
void SoundManager::Coin() {
    Cue("Coin", coin, 1.0f);
}
void SoundManager::CupDrop2() {
    Cue("CupDrop2", cupdrop2, 1.0f);
}
void SoundManager::WaterDropHome() {
    Cue("WaterDropHome", waterDrop, 1.0f);
}
void SoundManager::WaterFilling() {
    Cue("WaterFilling", water_filling, 1.0f);
}

}  // namespace zr
