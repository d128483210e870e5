#pragma once
// A bare world with real physics for the hazards: their prefabs, people from the Person prefab
// standing still in the play, and plain walls and zones to put in a beam's way.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Human.h"
#include "engine/base/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Prefab.h"
#include "engine/time/Time.h"
#include "support/ProblemLog.h"
#include "support/SceneFixture.h"

namespace zr::test {

class HazardFixture : public SceneFixture {
protected:
    // The people's trigger radius in the world (the Person prefab's circle at its scale).
    static constexpr float kPersonRadius = 1.3184f * 0.18962f;

    void SetUp() override {
        SceneFixture::SetUp();
        Physics2D::ResetSettings();
    }

    // A person of the play standing still at p: started as a level's standing person (still,
    // weightless), then counted in the play the way the start group is, so hazards can kill them
    // and no idle stroll moves them.
    Human* StandingPerson(Vector2 p) {
        GameObject* go = Prefabs::Instantiate("Person");
        EXPECT_TRUE(go);
        if (!go) return nullptr;
        go->transform()->setPosition({p.x, p.y, 0});
        Frame();
        Human* h = go->GetComponent<Human>();
        h->isStartHuman = true;
        return h;
    }

    // A solid box on the "Block" layer centred at c.
    static GameObject* Wall(Vector2 c, Vector2 size) {
        GameObject* go = GameObject::Create("Wall");
        go->setLayer(Layers::NameToLayer("Block"));
        go->transform()->setPosition({c.x, c.y, 0});
        go->AddComponent<BoxCollider2D>()->setSize(size);
        return go;
    }
    // A trigger box with a tag on a layer (zones, pieces of rope).
    static GameObject* Box(const std::string& tag, int layer, Vector2 c, Vector2 size) {
        GameObject* go = GameObject::Create(tag);
        go->setTag(tag);
        go->setLayer(layer);
        go->transform()->setPosition({c.x, c.y, 0});
        auto* box = go->AddComponent<BoxCollider2D>();
        box->setIsTrigger(true);
        box->setSize(size);
        return go;
    }
    // A prefab instance placed at p and turned by degrees.
    static GameObject* Place(const std::string& prefab, Vector2 p, float degrees = 0) {
        GameObject* go = Prefabs::Instantiate(prefab);
        EXPECT_TRUE(go) << prefab;
        if (!go) return nullptr;
        go->transform()->setPosition({p.x, p.y, 0});
        go->transform()->setLocalEulerAngles({0, 0, degrees});
        return go;
    }
    // Queries see what was just placed.
    static void Settle() { Physics2D::SyncTransforms(); }
};

}  // namespace zr::test
