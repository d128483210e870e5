/*
 * Provides the shared journal and the two components that the engine tests attach to their
 * objects. Recorder's callbacks go through Recorder::log into one static list, which JournalOf
 * filters. The visit methods expose fields and operations by name, which is how the tests' prefabs
 * and delayed calls refer to them.
 */
#include "TestComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Time.h"

namespace zr::test {

std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

std::vector<std::string> JournalOf(const std::string& prefix) {
    std::vector<std::string> out;
    // A match at position 0 means that the entry starts with the prefix; an empty prefix matches
    // every entry.
    for (auto& e : Journal())
        if (e.rfind(prefix, 0) == 0) out.push_back(e);
    return out;
}

void Recorder::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("label", label);
    v.op("Ping", this, &Recorder::Ping);
    v.op("Tick", this, &Recorder::Tick);
    v.op("Add", this, &Recorder::Add);
}

void Recorder::log(const std::string& what) {
    Journal().push_back((label.empty() ? name() : label) + ":" + what);
}

void Recorder::FixedUpdate() {
    // Counted even when quiet, so tests can check the count without journal entries.
    ++fixedUpdates;
    lastFixedDelta = Time::deltaTime();
    if (!quietFrames) log("FixedUpdate");
}

void Recorder::Update() {
    ++updates;
    if (!quietFrames) log("Update");
}

void Linker::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("target", target);
    v.field("recorder", recorder);
    v.field("list", list);
    v.field("speed", speed);
    v.field("count", count);
    v.field("text", text);
    v.field("offset", offset);
    v.field("tint", tint);
    v.field("flag", flag);
}

ZR_REGISTER_COMPONENT(Recorder);
ZR_REGISTER_COMPONENT(Linker);

}  // namespace zr::test
