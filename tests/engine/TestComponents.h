#pragma once
// Small components for engine tests: they record their lifecycle calls into one shared journal.

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

namespace zr::test {

// The journal every Recorder writes to, as "name:Event".
std::vector<std::string>& Journal();
// Entries of the journal that start with prefix (or all).
std::vector<std::string> JournalOf(const std::string& prefix);

class Recorder : public Component {
    ZR_COMPONENT(Recorder)
public:
    std::string label;
    int updates = 0;
    int fixedUpdates = 0;
    float lastFixedDelta = 0;

    void visit(FieldVisitor& v) override;
    void Awake() override { log("Awake"); }
    void OnEnable() override { log("OnEnable"); }
    void Start() override { log("Start"); }
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override {
        if (!quietFrames) log("LateUpdate");
    }
    void OnDisable() override { log("OnDisable"); }
    void OnDestroy() override { log("OnDestroy"); }
    void Ping() { log("Ping"); }
    void Tick() { log("Tick"); }
    void Add(int n) { log("Add" + std::to_string(n)); }

    void log(const std::string& what);
    bool quietFrames = false;  // leave per-frame calls out of the journal
};

// References for clone and prefab tests.
class Linker : public Component {
    ZR_COMPONENT(Linker)
public:
    Ref<GameObject> target;
    Ref<Recorder> recorder;
    std::vector<Ref<GameObject>> list;
    float speed = 1.0f;
    int count = 0;
    std::string text;
    Vector2 offset;
    Color tint;
    bool flag = false;
    void visit(FieldVisitor& v) override;
};

}  // namespace zr::test
