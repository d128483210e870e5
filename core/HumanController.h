#pragma once
// Owns the people of a play: creates the start group, releases one person every reloadTime
// along the connected rope while the player holds the press area, sends the hero after the last
// one, and answers the level map's counting questions. One instance, HumanController::instance.

#include <functional>
#include <string>
#include <vector>

#include "core/RopeRider.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/SingleInstance.h"
#include "engine/time/Tween.h"

namespace zr {

class Human;
class GameplayController;
class RopeController;

class HumanController : public SingleInstance<HumanController> {
    ZR_COMPONENT(HumanController)
public:
    ZR_INSTANCE_NAME(instance)

    // Sound rate limiters.
    bool canPlaySlideSFX = true;
    bool canPlayTingSFX = true;
    Ref<GameplayController> gameplayController;
    Ref<RopeController> ropeController;
    // Seconds between two releases.
    float reloadTime = 0.5f;
    // The start group's holder: its children, in order, are the people.
    Ref<GameObject> firedHouse;
    bool wasConnected = false;
    // Seconds left before the next release; counts down only while connected.
    float loadingTime = 0;
    // The people of this play in release order, and those picked up on the way.
    std::vector<Ref<Human>> humen;
    std::vector<Ref<Human>> wayHumen;
    // Index in humen of the next person to release.
    int currentHuman = 0;
    Ref<GameObject> holder;  // authored, unused
    // Sliding speed of everybody (world units per second); fast-forward sets 15.
    float speed = 6.5f;
    // The path of the current connection (the hero slides on it too).
    RopePath positions;
    // Release and arrival sounds (the library's clips of these names unless the scene sets others).
    AudioClipPtr slideSFX, tingSFX;
    int totalMan = 0;
    int skinID = 0;
    std::vector<Ref<Human>> defaultList;
    std::vector<std::vector<std::string>> skins;
    // The hero may still be sent along the rope.
    bool isCallSpider = false;
    // The tutorial's first-move hint; cleared once it fires.
    std::function<void()> callback;
    // The teleport booster is running (from the first step of its run to its last).
    bool isTeleport = false;
    Vector3 scaleValue{0.18962f, 0.18962f, 0.18962f};
    // People sent along the rope in this play (script checks and tools).
    int released = 0;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void visit(FieldVisitor& v) override;

    // Once, from the stage's first set-up: takes the holder's people, all hidden.
    void OnStart();
    // A fresh group for a play: the first totalMan people of the holder at the start, the rest
    // hidden. The holder must hold at least totalMan people.
    void OnCreate(int totalMan, bool isRight, bool isEndRight, bool isChallenge);
    // Release state back to the start (not connected, no reload pending, first person next).
    void OnClear();
    // The rope connected: its points, starting at the hero's hand and thinned, become the path.
    void OnRopeConnected();
    void OnRopeDisconnected();
    // Releases the next person when the reload is over; the game controller calls it on every
    // frame the press area is held.
    void Move();
    void RegisterFirstMoveEvent(std::function<void()> cb) { callback = std::move(cb); }
    // Sets whether arrived people stroll on to the rescue vehicle.
    void SetHumanAmbulance(bool active);
    // Skin id on everybody: person i wears skin i mod 7 + 1.
    void ChangeSkin(int id);
    // Rate-limited sounds (also used by the hero and the booster).
    void PlayTingSFX();
    void PlaySlideSFX();

    // ---- Counting over the first totalMan people (and where said the picked-up ones).
    // Shown people who arrived or died.
    int GetTotalManWasReach() const;
    // Some person, of the start group or picked up, is shown, alive and moving.
    bool IsHumenMoving() const;
    // Shown and moving, both lists.
    int GetTotalMovingMan() const;
    // totalMan minus those shown that arrived or died.
    int GetTotalManInHouse() const;
    // False while somebody of the play still waits at the start.
    bool DidRescueAll() const;
    bool DoHaveHuman() const { return currentHuman != totalMan; }

    // ---- For the challenge maps.
    // Kills every shown, alive, moving person and returns them.
    std::vector<Human*> KillAllMovingHuman();
    // The picked-up people join the start group's list.
    void Merge();
    // Every shown person waits again and counts into totalMan.
    void GetAllHumanReady();
    // Sends the hero once everybody left and enough people are saved.
    void CheckSpiderMove();
    // The teleport booster: opens the two portal drawings and carries up to the stage's
    // countTele living people still waiting (the dead are skipped), one every reloadTime, to the
    // rescue point, where they count as saved; then the hero too when nobody is left to send.
    // A press while a run is under way is ignored (the HUD's moving check cannot see
    // teleporting people, so it lets one through).
    void OnTele();

    // Thins a path in place: of three consecutive points less than 0.2 apart in total, the
    // middle one goes (one pass from the start).
    static void ThinPath(std::vector<Vector2>& path);
    // Plays a clip once on the effects channel at a volume scale (0..1); quiet without a clip
    // or a sound manager.
    static void PlayClip(const AudioClipPtr& clip, float volume);

private:
    void HumanSwap();
    void SendSpider();
    Coroutine DoTele();
    // Grows (or shrinks) both portal drawings of the stage to the scale over seconds.
    static void ScaleTeleportDrawings(float scale, float seconds, Ease ease);
    // Puts the exit drawing beside the rescue point, on the side the people come from.
    static void PlaceExitDrawing();
    void ResetSlideSFX();
    void ResetTingSFX();
    template <class F>
    void ForCounted(F&& f) const;
};

}  // namespace zr
