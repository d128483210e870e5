#pragma once
// A behaviour attached to a GameObject. The world calls its entry points in the frame order of
// the engine: Awake and OnEnable on creation, Start before the first Update, FixedUpdate each
// physics step, Update and LateUpdate each frame, contact and pointer callbacks, OnDisable and
// OnDestroy at the end. Components own their coroutines and delayed calls.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/time/Coroutine.h"

namespace zr {

class GameObject;
class Transform;
class FieldVisitor;
class Collider2D;
struct Collision2D;
struct PointerEvent;

// Declares the type name and the factory of a component class; put it first in the class body.
#define ZR_COMPONENT(T)                                             \
public:                                                             \
    using ZrSelf = T;                                               \
    static constexpr const char* kTypeName = #T;                    \
    static const void* StaticTypeTag() {                            \
        static const char tag = 0;                                  \
        return &tag;                                                \
    }                                                               \
    const void* typeTag() const override {                          \
        return StaticTypeTag();                                     \
    }                                                               \
    const char* typeName() const override {                         \
        return kTypeName;                                           \
    }                                                               \
    std::unique_ptr<::zr::Component> newInstance() const override { \
        return std::make_unique<T>();                               \
    }                                                               \
                                                                    \
private:

class Component : public Object {
public:
    Component();
    ~Component() override;

    virtual const char* typeName() const = 0;
    // One address per component type in the whole program (the static of an inline function, which
    // unlike a string literal is never duplicated between files): exact type checks compare it.
    virtual const void* typeTag() const = 0;
    // A fresh default instance of the same class (cloning fills its fields from the original).
    virtual std::unique_ptr<Component> newInstance() const = 0;
    // Lists authored fields, references and named operations. Overrides call the base first.
    virtual void visit(FieldVisitor& v);

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    // Enabled and on an object active in the hierarchy.
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // ---- Coroutines: run at once to their first wait; stop when this object is deactivated or
    // destroyed (not when only this component is disabled). Starting on an inactive object does
    // nothing and returns an empty handle.
    CoroutineHandle StartCoroutine(Coroutine routine);
    void StopCoroutine(const CoroutineHandle& handle);
    void StopAllCoroutines();

    // ---- Delayed calls of a named operation (listed in visit) of this component. They survive
    // deactivation and end on destroy or cancel. Game time (stands still at time scale 0).
    void Invoke(const std::string& operation, float delaySeconds);
    void InvokeRepeating(const std::string& operation, float delaySeconds, float repeatSeconds);
    void CancelInvoke();
    void CancelInvoke(const std::string& operation);
    bool IsInvoking() const;
    bool IsInvoking(const std::string& operation) const;

    // Calls a named operation now; false (with a log line) when there is no such operation or the
    // argument does not fit.
    bool CallOperation(const std::string& operation, const struct CallArg& arg);
    bool HasOperation(const std::string& operation);

    // ---- Entry points.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
    // The stays come every step for every touching pair: a class that does not handle them is
    // told once, here, and the contact tracker skips it from then on.
    virtual void OnTriggerStay2D(Collider2D* /*other*/) { skipsStays_ |= kSkipsTriggerStay; }
    virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionStay2D(const Collision2D& /*collision*/) { skipsStays_ |= kSkipsCollisionStay; }
    virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}

    // Pointer: a press goes to the topmost object under the pointer; drag and release follow it.
    // Return nothing; a component that handles pointers says so with handlesPointer().
    virtual bool handlesPointer() const { return false; }
    virtual void OnPointerDown(const PointerEvent& /*e*/) {}
    virtual void OnPointerDrag(const PointerEvent& /*e*/) {}
    virtual void OnPointerUp(const PointerEvent& /*e*/) {}
    virtual void OnPointerClick(const PointerEvent& /*e*/) {}

    virtual void OnApplicationFocus(bool /*focus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}

    // Lifecycle state (read by the world and by tests).
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }
    bool enableCalled() const { return enableCalled_; }
    bool pendingDestroy() const { return pendingDestroy_; }
    // Whether the stay callback of that kind is known to do nothing for this component.
    bool skipsStay(bool trigger) const {
        return (skipsStays_ & (trigger ? kSkipsTriggerStay : kSkipsCollisionStay)) != 0;
    }

protected:
    // Once when the component's object enters the world, active or not (before any Awake), and
    // once when it leaves it (destroyed or taken out). For what must be reachable while an object
    // is hidden, such as the registration of a single instance.
    virtual void OnEnterWorld() {}
    virtual void OnLeaveWorld() {}

    // For engine-internal components that take no part in the frame loop (Transform).
    bool lifecycle_ = true;

private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;
    bool pendingDestroy_ = false;
    bool inWorldCalled_ = false;
    static constexpr uint8_t kSkipsTriggerStay = 1, kSkipsCollisionStay = 2;
    uint8_t skipsStays_ = 0;
    int liveIndex_ = -1;
};

}  // namespace zr

// The template lookups are defined in ComponentInline.h, which GameObject.h includes.
