#pragma once
// Plays all of the game's sound: the music channel with its endless random playlist and the
// effects channel with one operation per sound cue. The player's switches ("Sound" for music,
// "Sfx" for effects) are the two channels' volumes. One instance per run (`Instance`).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/SingleInstance.h"

namespace zr {

class SoundManager : public SingleInstance<SoundManager> {
    ZR_COMPONENT(SoundManager)
public:
    // The first SoundManager created; null once it is destroyed.
    ZR_INSTANCE_NAME(Instance)

    SoundManager();
    void visit(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // ---- Channels (set in the scene; made as children "Music" and "Effects" when missing).
    Ref<AudioSource> sound;  // music
    Ref<AudioSource> sfx;    // effects

    // ---- Clips (library clips of the same names unless the scene sets others).
    AudioClipPtr button, ballCollision, ballVBall, objVGlass, starAppear, coin, objVObj, spring, objVBallon,
        teleport, water, ads, ballExplose, snoring, dance, fireWork, chew, chew2, chew3, falling, boom, alarm,
        girlLaugh, endChapter, slap, fireWorkFly, fireWorkAcive, cupDrop, cupdrop2, waterDrop, water_filling,
        gameOver, tiengmuoi, ditrenco, nemdep;
    std::vector<AudioClipPtr> breakGlass;  // 3
    std::vector<AudioClipPtr> stickAngry;  // 3
    std::vector<AudioClipPtr> bg;          // the background music pieces
    std::vector<AudioClipPtr> stickAudio;  // laugh, caught thief, hurt, whistle
    std::vector<AudioClipPtr> antao;       // 3

    // ---- Rate limits of the glass sounds, in seconds of game time: the next allowed time and
    // the least gap (knock: timer1 / timeDelay1, break: timer / timeDelay).
    float timer1 = 0.0f, timeDelay1 = 0.15f;
    float timer = 0.0f, timeDelay = 0.3f;

    // ---- Counters: whistles played, snore requests, chew requests, last angry shout (-1: none).
    int whistleRan = 0, a = 0, b = 0, temp = -1;
    // The switches as read at start.
    float sfxPitch = 1.0f, soundPitch = 1.0f;
    // At start, make every clip on the library's worker threads, so no later cue waits for its
    // synthesis. Off by default: a clip is made (off the frame loop) when it is first played
    // with a sound device open, so a launch pays only for what it plays and headless runs for
    // nothing.
    bool preloadClips = false;

    // ---- Channel control.
    // Effects volume = "Sfx", music volume = "Sound" (each 0 or 1, default 1).
    void UpdatePitch();
    // Plays a random piece of bg on the music channel; when it has played to its end, another.
    void BG();
    // Stops the effects, plays the button sound and holds the music still (pitch 0).
    void PauseSound();
    void ContinueSound();
    void MinPitch();
    void MaxPitch();
    // Stops the effects channel (its clip and its one-shots).
    void StopSFX();
    // Clears the effects channel's clip (the looping dance, if any, ends).
    void Stop();
    // Plays the effects channel's present clip again from its start.
    void ContinueGameSound();
    // Plays `dance`, looping, on the music channel in place of the playlist; BG() brings it back.
    void Ads();
    // Plays clip once on the effects channel at volume scale 0..1, leaving the channel volume.
    void PlaySFX(const AudioClipPtr& clip, float volume);

    // ---- Cues. Each sets the effects volume to its level unless effects are off (volume 0).
    void ButtonSfx();
    void FireWorkFly();
    void FireWorkActive();
    void FireWork();
    void EndChapter();
    void Slap();
    void GirlLaugh();
    void CatchedThief();
    void Laugh();
    void StickHurt();
    // 0.8 on the 1st, 4th, 7th... whistle, 0.1 on the others.
    void Whistle();
    // An angry shout, never the same one twice in a row.
    void Stick();
    void Alarm();
    void Falling();
    // Plays on every third request only (the 1st, 4th, 7th...).
    void Chew();
    void Snoring();
    // The dance loop as the effects channel's own clip.
    void Dance();
    void TiengMuoi();
    void DiTrenCo();
    void AnTao();
    void NemDep();
    void Boom();
    void BallCollisionSfx();
    void BallVBall();
    void Balloon();
    void BallExplose();
    // At most once per timeDelay1 seconds of game time.
    void ObjVGlass();
    // At most once per timeDelay seconds of game time.
    void BreakGlass();
    void ObjVObj();
    void Spring();
    void WaterDrop();
    void Teleport();
    void CupDrop();
    void StarAppear();
    void GameOver();
    void Coin();
    void CupDrop2();
    void WaterDropHome();
    void WaterFilling();

    // A random integer in [min, max) different from the last shout (`temp`) when there is a choice.
    int RandomStick(int min, int max);

private:
    // The volume rule, then the clip once on the effects channel; stopFirst ends what plays.
    void Cue(const char* cue, const AudioClipPtr& clip, float level, bool stopFirst = false);
    // Element i of a clip list, or null (logged) when the list is too short.
    AudioClipPtr Pick(const std::vector<AudioClipPtr>& list, size_t i, const char* field) const;
    AudioSource* MakeChannel(const char* name);

    bool playlist_ = false;
    // The playlist's own generator (seeded from the game's seed at start): when a piece ends
    // depends on the sound device's clock, and that must not shift the game's random sequence.
    uint32_t playlistRandom_ = 1;
};

}  // namespace zr
