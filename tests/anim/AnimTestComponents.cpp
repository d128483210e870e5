/*
 * Records what animations do to a component. Visiting exposes fields and operations by name, and
 * each operation that runs appends its name and a time to two parallel lists, so entry i of one
 * belongs to entry i of the other. Tests then read those lists or count calls.
 */
#include "AnimTestComponents.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace zr::test {

ZR_REGISTER_COMPONENT(Probe);
ZR_REGISTER_COMPONENT(Paint);

void Probe::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("level", level);
    v.field("count", count);
    v.field("offset", offset);
    v.op("Ping", this, &Probe::Ping);
    v.op("Say", this, &Probe::Say);
    v.op("ClosePanel", this, &Probe::ClosePanel);
    v.op("ReturnGame", this, &Probe::ReturnGame);
}

void Probe::Ping() {
    calls.push_back("Ping");
    times.push_back(Time::time());
}

void Probe::Say(std::string what) {
    calls.push_back("Say:" + what);
    times.push_back(Time::time());
}

void Probe::ClosePanel() {
    calls.push_back("ClosePanel");
    times.push_back(Time::time());
    // Recorded first, then switched off, as a closing panel would be.
    gameObject()->SetActive(false);
}

void Probe::ReturnGame() {
    calls.push_back("ReturnGame");
    // Unscaled, unlike the other operations, so it still advances while the time scale is 0.
    times.push_back(Time::unscaledTime());
}

// Matches the whole entry, so a Say call is found only with its argument, as "Say:hello".
int Probe::countOf(const std::string& call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

}  // namespace zr::test
