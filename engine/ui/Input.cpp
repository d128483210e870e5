/*
 * Collects pointer, key, text and wheel events from SDL or the Simulate calls in a queue and
 * applies them in the frame loop's Input stage, so game code reads per-frame flags that stay put
 * between runs. The stage clears the old flags, refreshes the layout and applies the events in
 * order; Install must have hooked it up first. The object picked at pointer down gets the drags
 * and the release, and the click if the release lands on it too. Stick values skip the queue and
 * change at once.
 */
#include "engine/ui/Input.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>

#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"

namespace zr {
namespace {

// One queued event, whose kind decides which fields count: Wheel carries its notches in pos, Key
// uses key and down, and Button uses button and down.
struct Raw {
    enum class Kind { Down, Move, Up, Key, Text, Button, Wheel } kind;
    Vector2 pos;
    KeyCode key = KeyCode::None;
    bool down = false;
    int button = 0;
    std::string text;
};

constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);

// All the input state. held, keys, pos and pressed last across frames, while downNow, upNow,
// keysDown, keysUp, typed and wheel are cleared at the start of each InputStage run.
struct State {
    bool installed = false;
    std::vector<Raw> queue;
    Vector2 pos{}, pressPos{};
    std::array<bool, 3> held{}, downNow{}, upNow{};
    std::array<bool, kKeys> keys{}, keysDown{}, keysUp{};
    std::vector<KeyCode> keyUpNext;  // taps release on the next frame
    std::string typed;
    // Wheel turns this frame (notches; y up is away from the player).
    Vector2 wheel{};
    Ref<GameObject> pressed;
    Input::WorldPicker picker;
    Ref<InputField> textField;
    // The left stick of the game controllers, -1..1 each way (y up), dead zone applied.
    Vector2 stick{};
    Vector2 stickSimulated{};
    bool stickIsSimulated = false;
};

// A controller's buttons act as the keys a keyboard player uses: the d-pad as the arrows, A as
// Enter, B and Back as Escape (the back key), X as Space (the hold).
KeyCode FromController(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return KeyCode::UpArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return KeyCode::DownArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return KeyCode::LeftArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return KeyCode::RightArrow;
        case SDL_CONTROLLER_BUTTON_A:
            return KeyCode::Return;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_BACK:
            return KeyCode::Escape;
        case SDL_CONTROLLER_BUTTON_X:
            return KeyCode::Space;
        default:
            return KeyCode::None;
    }
}

// Stick travel below this (of full) reads as rest: sticks seldom centre exactly.
constexpr float kStickDeadZone = 0.25f;
// Built on first use, so callers need no set-up order.
State& S() {
    static State s;
    return s;
}

KeyCode FromSdl(SDL_Keycode k) {
    // Relies on the letters, digits and function keys of KeyCode lying in unbroken runs as SDL's
    // do: SDLK_c becomes KeyCode::A + 2.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_ESCAPE:
        // SDL reports Android's back button with this code, so it acts as Escape.
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        default:
            return KeyCode::None;
    }
}

// Window points (top-left origin) to screen pixels of the frame (bottom-left origin); a point
// on the bars around the frame lies outside it.
Vector2 FromWindow(int x, int y) {
    // Points become pixels before the frame's offset is taken off. With density 2, frame offset
    // (0, 20) and height 1000, window point (100, 50) gives fx 200 and fy 80, so the result is
    // (200, 920).
    float d = Screen::density();
    float fx = static_cast<float>(x) * d - static_cast<float>(Screen::frameX());
    float fy = static_cast<float>(y) * d - static_cast<float>(Screen::frameY());
    return {fx, static_cast<float>(Screen::height()) - fy};
}

bool HasHandler(const GameObject* go) {
    for (const auto& c : go->components())
        if (c->handlesPointer() && c->isActiveAndEnabled()) return true;
    return false;
}

// The object itself or the nearest ancestor with an enabled pointer handler.
GameObject* HandlerOf(GameObject* go) {
    // The first match wins, so a handler on a parent gets nothing while a child between it and the
    // hit has an enabled one.
    for (GameObject* g = go; g; g = g->parent())
        if (g->activeInHierarchy() && HasHandler(g)) return g;
    return nullptr;
}

// Takes the press position and pressed object from the shared state, so a press must store both
// before calling this and a release must clear pressed only afterwards. Setting over is left to
// the caller.
PointerEvent MakeEvent(Vector2 pos, Vector2 delta) {
    State& s = S();
    PointerEvent e;
    e.position = pos;
    e.delta = delta;
    e.pressPosition = s.pressPos;
    e.worldPosition = Input::ScreenToWorld(pos);
    e.pressed = s.pressed.get();
    return e;
}

template <class Fn>
void Deliver(GameObject* go, Fn&& fn) {
    if (!go) return;
    // Handlers may add, remove or destroy components: call a snapshot, and only live ones.
    std::vector<Ref<Component>> handlers;
    for (const auto& c : go->components())
        if (c->handlesPointer()) handlers.emplace_back(c.get());
    // The enabled check runs just before each call, so a handler switched off by an earlier one in
    // the same delivery is skipped.
    for (auto& h : handlers)
        if (Component* c = h.get(); c && c->isActiveAndEnabled()) fn(c);
}

void Apply(const Raw& r) {
    State& s = S();
    switch (r.kind) {
        case Raw::Kind::Down: {
            Vector2 delta = r.pos - s.pos;
            s.pos = r.pos;
            s.held[0] = true;
            // The flags are separate from held, so a press and release within one frame still show
            // as downNow and upNow although held is already false again.
            s.downNow[0] = true;
            s.pressPos = r.pos;
            // The object may be null, when nothing or only an element without a handler is hit;
            // the drags and release of this press then go nowhere.
            Input::Target t = Input::Pick(r.pos);
            s.pressed = t.object;
            PointerEvent e = MakeEvent(r.pos, delta);
            e.over = t.object;
            Deliver(t.object, [&](Component* c) { c->OnPointerDown(e); });
            break;
        }
        case Raw::Kind::Move: {
            Vector2 delta = r.pos - s.pos;
            s.pos = r.pos;
            // Drags go to the object that was pressed, even after the pointer has left it, and
            // moves without a change of position are not sent.
            if (s.held[0] && (delta.x != 0 || delta.y != 0)) {
                PointerEvent e = MakeEvent(r.pos, delta);
                Deliver(s.pressed.get(), [&](Component* c) { c->OnPointerDrag(e); });
            }
            break;
        }
        case Raw::Kind::Up: {
            Vector2 delta = r.pos - s.pos;
            s.pos = r.pos;
            // A release with no press on record, for example after Reset in the middle of one,
            // only moves the pointer.
            if (!s.held[0]) break;
            s.held[0] = false;
            s.upNow[0] = true;
            GameObject* pressed = s.pressed.get();
            Input::Target t = Input::Pick(r.pos);
            PointerEvent e = MakeEvent(r.pos, delta);
            e.over = t.object;
            Deliver(pressed, [&](Component* c) { c->OnPointerUp(e); });
            // The click follows OnPointerUp and compares handling objects, not graphics: pressing
            // a button's label and releasing on its background still clicks when both lead to the
            // same handler.
            if (pressed && t.object == pressed) Deliver(pressed, [&](Component* c) { c->OnPointerClick(e); });
            s.pressed = nullptr;
            break;
        }
        case Raw::Kind::Button:
            // Index 0 is kept out because the left button goes through Down and Up; 1 is the right
            // button and 2 any other.
            if (r.button > 0 && r.button < 3) {
                if (r.down)
                    s.downNow[static_cast<size_t>(r.button)] = true;
                else
                    s.upNow[static_cast<size_t>(r.button)] = true;
                s.held[static_cast<size_t>(r.button)] = r.down;
            }
            break;
        case Raw::Kind::Key: {
            auto k = static_cast<size_t>(r.key);
            if (k == 0 || k >= kKeys) break;
            // Flags mark real changes only: a second down for a key already held, say from
            // keyboard and controller together, gives no second keysDown.
            if (r.down && !s.keys[k]) s.keysDown[k] = true;
            if (!r.down && s.keys[k]) s.keysUp[k] = true;
            s.keys[k] = r.down;
            break;
        }
        case Raw::Kind::Text:
            s.typed += r.text;
            break;
        case Raw::Kind::Wheel:
            // Several wheel events can fall in one frame, so they add up: 1 and 2 notches give 3.
            s.wheel = s.wheel + r.pos;
            break;
    }
}

void InputStage() {
    State& s = S();
    // Cleared before the empty-queue return, so that a flag does not outlive its frame when no new
    // event arrives.
    s.downNow = {};
    s.upNow = {};
    s.keysDown = {};
    s.keysUp = {};
    s.typed.clear();
    s.wheel = {};
    // No key release is stranded by this return: SimulateKeyTap queues its key down whenever it
    // adds to keyUpNext.
    if (s.queue.empty()) return;
    std::vector<Raw> events;
    // Swapped out first, so events that handlers queue while this batch is applied wait for the
    // next run and do not alter the list being walked.
    events.swap(s.queue);
    // Keys tapped for this frame come up on the next one.
    for (KeyCode k : s.keyUpNext) s.queue.push_back({Raw::Kind::Key, {}, k, false});
    s.keyUpNext.clear();
    // An exception from a handler ends this batch and skips its remaining events, but the frame
    // goes on and the key releases queued above are kept.
    try {
        // Hit tests need this frame's layout.
        RenderSystem::RunPreRender();
        for (const Raw& r : events) Apply(r);
    } catch (const std::exception& e) {
        Log::Error("INPUT: handling an event failed: ", e.what());
    }
}

}  // namespace

void Input::Install() {
    State& s = S();
    // A second hook would run the stage twice a frame, and its second run would clear the flags
    // the first had just set.
    if (s.installed) return;
    s.installed = true;
    FrameLoop::AddHook(FrameLoop::Stage::Input, InputStage);
}

void Input::Reset() {
    State& s = S();
    // The picker and the installed flag survive a reset. The hook is not removed here, so losing
    // the flag would let the next Install add another. Everything else, including a press in
    // progress, is dropped without telling its handlers.
    WorldPicker picker = s.picker;
    bool installed = s.installed;
    s = State{};
    s.picker = std::move(picker);
    s.installed = installed;
}

// Only translates and queues, so no pointer handler runs from here; controllers being plugged in
// or out and stick motion are dealt with at once.
void Input::HandleSdlEvent(const SDL_Event& e) {
    State& s = S();
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            Vector2 p = FromWindow(e.button.x, e.button.y);
            if (e.button.button == SDL_BUTTON_LEFT)
                s.queue.push_back({down ? Raw::Kind::Down : Raw::Kind::Up, p});
            else
                s.queue.push_back(
                    {Raw::Kind::Button, p, KeyCode::None, down, e.button.button == SDL_BUTTON_RIGHT ? 1 : 2});
            break;
        }
        case SDL_MOUSEMOTION:
            s.queue.push_back({Raw::Kind::Move, FromWindow(e.motion.x, e.motion.y)});
            break;
        case SDL_MOUSEWHEEL: {
            // With the flipped direction SDL delivers the values with opposite sign, and -1 turns
            // them back.
            float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            s.queue.push_back({Raw::Kind::Wheel,
                               {flip * static_cast<float>(e.wheel.x), flip * static_cast<float>(e.wheel.y)}});
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // The system's auto-repeat is ignored, so a held key gives one down until it is
            // released.
            if (e.key.repeat) break;
            if (KeyCode k = FromSdl(e.key.keysym.sym); k != KeyCode::None)
                s.queue.push_back({Raw::Kind::Key, {}, k, e.type == SDL_KEYDOWN});
            break;
        case SDL_TEXTINPUT: {
            Raw r{Raw::Kind::Text, {}};
            r.text = e.text.text;
            s.queue.push_back(std::move(r));
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // SDL sends button and axis events only for controllers that have been opened. The id
            // is a device index here but an instance id on removal, hence the different lookup
            // there.
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
                Log::Info("INPUT: game controller \"", SDL_GameControllerName(pad), "\" connected");
            else
                Log::Warning("INPUT: a game controller could not be opened: ", SDL_GetError());
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.cdevice.which))
                SDL_GameControllerClose(pad);
            // Centred so that a tilt held while the controller was unplugged does not go on
            // steering.
            s.stick = {};
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (KeyCode k = FromController(e.cbutton.button); k != KeyCode::None)
                s.queue.push_back({Raw::Kind::Key, {}, k, e.type == SDL_CONTROLLERBUTTONDOWN});
            break;
        case SDL_CONTROLLERAXISMOTION: {
            float v = static_cast<float>(e.caxis.value) / 32767.0f;
            // Each axis is cut on its own and not rescaled: a raw 6000 is about 0.18 and becomes
            // 0, while 16384 stays about 0.5.
            if (std::fabs(v) < kStickDeadZone) v = 0;
            // The lowest raw value, -32768, falls just below -1.
            v = std::clamp(v, -1.0f, 1.0f);
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) s.stick.x = v;
            // SDL's y grows downwards; the game's grows up.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) s.stick.y = -v;
            break;
        }
        default:
            break;
    }
}

void Input::SimulatePointerDown(Vector2 p) {
    S().queue.push_back({Raw::Kind::Down, p});
}
void Input::SimulatePointerMove(Vector2 p) {
    S().queue.push_back({Raw::Kind::Move, p});
}
void Input::SimulatePointerUp(Vector2 p) {
    S().queue.push_back({Raw::Kind::Up, p});
}
void Input::SimulateScroll(Vector2 notches) {
    S().queue.push_back({Raw::Kind::Wheel, notches});
}
void Input::SimulateKey(KeyCode key, bool down) {
    S().queue.push_back({Raw::Kind::Key, {}, key, down});
}
void Input::SimulateKeyTap(KeyCode key) {
    // The down is applied in the next stage run, giving keysDown and a held key; that run queues
    // the release, which sets keysUp one run later.
    SimulateKey(key, true);
    S().keyUpNext.push_back(key);
}
void Input::SimulateStick(Vector2 direction) {
    State& s = S();
    s.stickSimulated = {std::clamp(direction.x, -1.0f, 1.0f), std::clamp(direction.y, -1.0f, 1.0f)};
    // A zero direction ends the simulation and hands stick() back to the real controller.
    s.stickIsSimulated = direction.x != 0 || direction.y != 0;
}

Vector2 Input::stick() {
    const State& s = S();
    return s.stickIsSimulated ? s.stickSimulated : s.stick;
}

void Input::SimulateText(const std::string& utf8) {
    Raw r{Raw::Kind::Text, {}};
    r.text = utf8;
    S().queue.push_back(std::move(r));
}

Vector2 Input::mouseScrollDelta() {
    return S().wheel;
}

void Input::CancelPress() {
    State& s = S();
    GameObject* pressed = s.pressed.get();
    if (!pressed || !s.held[0]) return;
    // The handlers see a release over nothing. With pressed cleared afterwards, the real release
    // finds no target and no click follows, though held stays true until it comes.
    PointerEvent e = MakeEvent(s.pos, {});
    e.over = nullptr;
    Deliver(pressed, [&](Component* c) { c->OnPointerUp(e); });
    s.pressed = nullptr;
}

Vector3 Input::mousePosition() {
    return {S().pos.x, S().pos.y, 0};
}

bool Input::GetMouseButtonDown(int b) {
    return b >= 0 && b < 3 && S().downNow[static_cast<size_t>(b)];
}
bool Input::GetMouseButton(int b) {
    return b >= 0 && b < 3 && S().held[static_cast<size_t>(b)];
}
bool Input::GetMouseButtonUp(int b) {
    return b >= 0 && b < 3 && S().upNow[static_cast<size_t>(b)];
}
int Input::touchCount() {
    // One pointer is tracked, so a held left button counts as the single touch.
    return S().held[0] ? 1 : 0;
}

bool Input::GetKeyDown(KeyCode k) {
    auto i = static_cast<size_t>(k);
    return i < kKeys && S().keysDown[i];
}
bool Input::GetKey(KeyCode k) {
    auto i = static_cast<size_t>(k);
    return i < kKeys && S().keys[i];
}
bool Input::GetKeyUp(KeyCode k) {
    auto i = static_cast<size_t>(k);
    return i < kKeys && S().keysUp[i];
}
bool Input::anyKeyDown() {
    const State& s = S();
    // Controller buttons count through the keys they map to; mouse buttons other than the left do
    // not.
    return s.downNow[0] || std::any_of(s.keysDown.begin(), s.keysDown.end(), [](bool b) { return b; });
}
const std::string& Input::inputString() {
    return S().typed;
}

void Input::SetWorldPicker(WorldPicker picker) {
    S().picker = std::move(picker);
}

Input::Target Input::Pick(Vector2 screen) {
    Target t;
    // The UI goes before the world: any graphic that is hit ends the search, even with no handler
    // above it, so a plain panel shields what lies behind. Then ui is true and object null.
    if (Graphic* g = Canvas::RaycastTop(screen)) {
        t.ui = true;
        t.graphic = g;
        t.object = HandlerOf(g->gameObject());
        return t;
    }
    State& s = S();
    if (!s.picker) return t;
    Vector3 w = ScreenToWorld(screen);
    // The picker's order decides: the first candidate with an enabled handler, on itself or an
    // ancestor, wins, and null entries are skipped.
    for (GameObject* go : s.picker({w.x, w.y}))
        if (GameObject* h = go ? HandlerOf(go) : nullptr) {
            t.object = h;
            return t;
        }
    return t;
}

bool Input::IsPointerOverUI(Vector2 screen) {
    return Canvas::RaycastTop(screen) != nullptr;
}

GameObject* Input::pressedObject() {
    return S().pressed.get();
}

bool Input::ScreenPointOf(const GameObject* go, Vector2& out) {
    if (!go) return false;
    // Up-to-date layout first: the element may have moved since the last frame's.
    RenderSystem::RunPreRender();
    Vector3 world = go->transform()->position();
    // The main camera is the fallback; for an element under a canvas, the root canvas's own camera
    // replaces it when there is one.
    Camera* cam = Camera::main();
    if (auto* rt = go->GetComponent<RectTransform>()) {
        Vector3 c[4];
        rt->GetWorldCorners(c);
        // Opposite corners average to the middle of the rectangle, whereas the transform's
        // position depends on the pivot.
        world = (c[0] + c[2]) * 0.5f;
        if (Canvas* canvas = go->GetComponentInParent<Canvas>())
            if (Camera* cc = canvas->rootCanvas()->camera()) cam = cc;
    }
    if (!cam) return false;
    Vector3 s = cam->WorldToScreenPoint(world);
    out = {s.x, s.y};
    // out has been written even when this is false, so callers must go by the result.
    return std::isfinite(out.x) && std::isfinite(out.y);
}

Vector3 Input::ScreenToWorld(Vector2 screen) {
    Camera* cam = Camera::main();
    // With no main camera the screen point passes through unchanged, so picking still gets usable
    // numbers.
    if (!cam) return {screen.x, screen.y, 0};
    Vector3 w = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    return {w.x, w.y, 0};
}

void Input::BeginTextInput(InputField* field) {
    State& s = S();
    // The old field is deactivated while it is still the registered one; should that lead to
    // EndTextInput, the stop comes before the new start and cannot undo it.
    if (InputField* old = s.textField.get(); old && old != field) old->DeactivateInputField();
    s.textField = field;
    // Without SDL's video subsystem, as in a run with no window, only the field is recorded.
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}

void Input::EndTextInput(InputField* field) {
    State& s = S();
    // A field that has already lost its place to another must not stop the newcomer's typing.
    if (s.textField.get() != field) return;
    s.textField = nullptr;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

}  // namespace zr
