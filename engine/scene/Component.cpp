/*
 * Gives a component its view of the object it sits on and hands timed work to Coroutines and
 * Invoker, with the component itself as the owner. Named operations have no table of their own:
 * CallOperation and HasOperation walk visit() with a finder that picks out the wanted one. The
 * accessors also work before an object is attached, returning null, false or an empty text.
 */
#include "engine/scene/Component.h"

#include "engine/base/Log.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Invoker.h"

namespace zr {

Component::Component() = default;
Component::~Component() = default;

void Component::visit(FieldVisitor& v) {
    v.field("enabled", enabled_);
}

Transform* Component::transform() const {
    return gameObject_ ? gameObject_->transform() : nullptr;
}

const std::string& Component::name() const {
    // The functions return references, so the empty name needs storage that outlives the call.
    static const std::string none;
    return gameObject_ ? gameObject_->name() : none;
}

const std::string& Component::tag() const {
    static const std::string none;
    return gameObject_ ? gameObject_->tag() : none;
}

bool Component::CompareTag(const std::string& t) const {
    return gameObject_ && gameObject_->CompareTag(t);
}

void Component::setEnabled(bool e) {
    if (enabled_ == e) return;
    // Set before the world is told, so isActiveAndEnabled already gives the new answer during the
    // notification. Setting the same value again tells nobody.
    enabled_ = e;
    World::ComponentEnabledChanged(this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

CoroutineHandle Component::StartCoroutine(Coroutine routine) {
    if (!gameObject_ || !gameObject_->activeInHierarchy()) {
        Log::Warning("ENGINE: coroutine not started: ", name(), " is inactive");
        return {};
    }
    return Coroutines::Start(this, std::move(routine));
}

void Component::StopCoroutine(const CoroutineHandle& handle) {
    Coroutines::Stop(handle);
}
void Component::StopAllCoroutines() {
    Coroutines::StopOwnedBy(this);
}

void Component::Invoke(const std::string& operation, float delaySeconds) {
    // The negative interval marks a call that does not repeat.
    Invoker::Add(this, operation, delaySeconds, -1.0f);
}
void Component::InvokeRepeating(const std::string& operation, float delaySeconds, float repeatSeconds) {
    Invoker::Add(this, operation, delaySeconds, repeatSeconds);
}
void Component::CancelInvoke() {
    Invoker::CancelAll(this);
}
void Component::CancelInvoke(const std::string& operation) {
    Invoker::Cancel(this, operation);
}
bool Component::IsInvoking() const {
    return Invoker::IsInvoking(this, nullptr);
}
bool Component::IsInvoking(const std::string& operation) const {
    return Invoker::IsInvoking(this, &operation);
}

namespace {
// Skips the fields and takes the first operation of the wanted name, refusing others once fn is
// set. It holds the name by reference, so the caller's string must outlive it.
class OpFinder final : public FieldVisitor {
public:
    explicit OpFinder(const std::string& n) : name(n) {}
    void visitField(const char*, void*, const FieldType&) override {}
    bool wantsOp(const char* n) override { return !fn && name == n; }
    void takeOp(OpFn f) override { fn = std::move(f); }
    const std::string& name;
    OpFn fn;
};
}  // namespace

bool Component::CallOperation(const std::string& operation, const CallArg& arg) {
    OpFinder finder(operation);
    visit(finder);
    if (!finder.fn) {
        Log::Error("ENGINE: ", typeName(), " on ", gameObject_ ? gameObject_->path() : "?",
                   " has no operation \"", operation, "\"");
        return false;
    }
    // Runs after the visit has finished, so the operation is not called in the middle of the walk.
    finder.fn(arg);
    return true;
}

bool Component::HasOperation(const std::string& operation) {
    OpFinder finder(operation);
    visit(finder);
    return static_cast<bool>(finder.fn);
}

}  // namespace zr
