#pragma once
// Base of everything that lives in the scene (objects and components), and Ref<T>: a handle
// that knows when its target is gone. Fields that point at other scene objects, coroutines,
// tweens and delayed calls hold Refs, never raw pointers that could dangle.

#include <cstdint>
#include <string>
#include <type_traits>

namespace zr {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique for the life of the process; never reused.
    uint64_t instanceId() const { return id_; }

    // Handle internals, used by Ref.
    uint32_t handleSlot() const { return slot_; }
    uint32_t handleGeneration() const { return gen_; }
    // Inline: every Ref read asks it (contact dispatch, coroutines, UI refs).
    static bool HandleAlive(uint32_t slot, uint32_t gen) {
        return slot < handles_.size && handles_.generation[slot] == gen;
    }
    // Number of live objects (for leak checks in tests).
    static size_t LiveCount();

private:
    // A view of the slot map's generations, refreshed whenever the map grows. Plain data, so it
    // is valid before any constructor runs and after every destructor.
    struct HandleView {
        const uint32_t* generation;
        size_t size;
    };
    static inline HandleView handles_;  // zero until the first object

    uint32_t slot_;
    uint32_t gen_;
    uint64_t id_;
};

// A weak handle to a scene object or component: reads as null once the target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}   // NOLINT: implicit, like a pointer
    Ref(T* p) { reset(p); }  // NOLINT: implicit, like a pointer
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) {  // NOLINT
        reset(o.get());
    }

    void reset(T* p = nullptr) {
        ptr_ = p;
        if (p) {
            const Object* o = p;
            slot_ = o->handleSlot();
            gen_ = o->handleGeneration();
        }
    }
    T* get() const { return ptr_ && Object::HandleAlive(slot_, gen_) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }  // NOLINT: reads like the pointer it stands for

    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    // The pointer as stored, alive or not (for identity checks and remapping only).
    T* raw() const { return ptr_; }

private:
    T* ptr_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t gen_ = 0;
};

}  // namespace zr
