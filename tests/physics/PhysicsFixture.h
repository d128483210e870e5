#pragma once
// Physics tests: a fresh scene and default physics settings per test, object builders, and a
// component that writes every contact callback it gets into one shared journal.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "support/SceneFixture.h"

namespace zr::test {

// The journal: one line per callback, "Receiver:Kind:Other".
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> lines;
    return lines;
}

class ContactRecorder : public Component {
    ZR_COMPONENT(ContactRecorder)
public:
    void OnTriggerEnter2D(Collider2D* o) override { Note("TriggerEnter", o); }
    void OnTriggerStay2D(Collider2D* o) override { Note("TriggerStay", o); }
    void OnTriggerExit2D(Collider2D* o) override { Note("TriggerExit", o); }
    void OnCollisionEnter2D(const Collision2D& c) override {
        lastEnter = c;
        Note("CollisionEnter", c.collider);
    }
    void OnCollisionStay2D(const Collision2D& c) override { Note("CollisionStay", c.collider); }
    void OnCollisionExit2D(const Collision2D& c) override { Note("CollisionExit", c.collider); }

    Collision2D lastEnter;

private:
    void Note(const char* kind, Collider2D* other) {
        Journal().push_back(name() + ":" + kind + ":" + (other ? other->name() : std::string("null")));
    }
};

class PhysicsFixture : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Physics2D::ResetSettings();
        Journal().clear();
    }
    void TearDown() override {
        SceneFixture::TearDown();
        Physics2D::ResetSettings();
        Journal().clear();
    }

    // An object at a position, optionally with a body of the given type and a recorder.
    static GameObject* Make(const std::string& name, Vector2 at, bool record = true) {
        GameObject* go = GameObject::Create(name);
        go->transform()->setPosition({at.x, at.y, 0});
        if (record) go->AddComponent<ContactRecorder>();
        return go;
    }
    static Rigidbody2D* Body(GameObject* go, RigidbodyType2D type, float gravityScale = 0.0f) {
        auto* rb = go->AddComponent<Rigidbody2D>();
        rb->setBodyType(type);
        rb->setGravityScale(gravityScale);
        return rb;
    }
    static BoxCollider2D* Box(GameObject* go, Vector2 size = {1, 1}, bool trigger = false) {
        auto* c = go->AddComponent<BoxCollider2D>();
        c->setSize(size);
        c->setIsTrigger(trigger);
        return c;
    }
    static CircleCollider2D* Circle(GameObject* go, float radius = 0.5f, bool trigger = false) {
        auto* c = go->AddComponent<CircleCollider2D>();
        c->setRadius(radius);
        c->setIsTrigger(trigger);
        return c;
    }
    // One physics step of 0.02 s (the frame loop's fixed step), callbacks included.
    static void Step(int n = 1) {
        for (int i = 0; i < n; ++i) Physics2D::Simulate(0.02f);
    }
    static std::vector<std::string> TakeJournal() {
        std::vector<std::string> out;
        out.swap(Journal());
        return out;
    }
    static int Count(const std::vector<std::string>& lines, const std::string& line) {
        int n = 0;
        for (const auto& l : lines) n += l == line ? 1 : 0;
        return n;
    }
};

}  // namespace zr::test
