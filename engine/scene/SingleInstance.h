#pragma once
// The registration shared by every manager and screen that exists once: the first instance whose
// object enters the world is the instance (hidden objects count: a screen that has never been
// shown is reachable), and it stops being one when it leaves the world or is destroyed.
//
//   class GameUI : public SingleInstance<GameUI> { ... ZR_INSTANCE_NAME(instance) ... };
//   GameUI::Get()   // must exist: a missing instance is a bug (asserts in debug builds; logged
//                   // once and null in release)
//   GameUI::Find()  // may be absent
//
// ZR_INSTANCE_NAME keeps the name a class has always been reached by, read-only.

#include <cassert>

#include "engine/base/Log.h"
#include "engine/scene/Component.h"

namespace zr {

template <class T, class Base = Component>
class SingleInstance : public Base {
public:
    static T* Find() { return slot_; }
    static T* Get() {
        if (!slot_) {
            assert(!"a single instance was asked for before one exists");
            static bool logged = false;
            if (!logged) Log::Error("SCENE: no ", T::kTypeName, " in the scene");
            logged = true;
        }
        return slot_;
    }
    // True for the registered instance (a later one of the same type stays unregistered).
    bool isTheInstance() const { return self_ == static_cast<const void*>(this); }

protected:
    SingleInstance() = default;
    ~SingleInstance() override { Release(); }
    void OnEnterWorld() override {
        Base::OnEnterWorld();
        if (!slot_) {
            slot_ = static_cast<T*>(this);
            self_ = this;
        }
    }
    void OnLeaveWorld() override {
        Release();
        Base::OnLeaveWorld();
    }

    static inline T* slot_ = nullptr;

private:
    void Release() {
        if (self_ != static_cast<const void*>(this)) return;
        slot_ = nullptr;
        self_ = nullptr;
    }
    static inline const void* self_ = nullptr;
};

// The class's own name for its instance (`GameUI::instance`, `Controller::Instance`): a read-only
// view of the registration.
#define ZR_INSTANCE_NAME(name) static inline auto* const& name = SingleInstance::slot_;

}  // namespace zr
