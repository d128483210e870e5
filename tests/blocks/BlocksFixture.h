#pragma once
// A bare world with real physics for the loose and moving pieces: their prefabs placed by name,
// plain floors and balls to meet them, and a log that keeps the warnings written meanwhile.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Prefab.h"
#include "engine/time/Time.h"
#include "support/ProblemLog.h"
#include "support/SceneFixture.h"

namespace zr::test {

class BlocksFixture : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Physics2D::ResetSettings();
        PlayerPrefs::DeleteAll();
    }
    void TearDown() override {
        Time::setTimeScale(1);
        SceneFixture::TearDown();
    }

    // A prefab instance at p (under parent when given).
    static GameObject* Place(const std::string& prefab, Vector2 p, GameObject* parent = nullptr) {
        GameObject* go = Prefabs::Instantiate(prefab, parent);
        EXPECT_TRUE(go) << prefab;
        if (!go) return nullptr;
        go->transform()->setLocalPosition({p.x, p.y, 0});
        return go;
    }
    // A static solid box centred at c.
    static GameObject* Floor(Vector2 c, Vector2 size, const std::string& tag = "Ground") {
        GameObject* go = GameObject::Create(tag);
        go->setTag(tag);
        go->setLayer(Layers::NameToLayer("Block"));
        go->transform()->setPosition({c.x, c.y, 0});
        go->AddComponent<BoxCollider2D>()->setSize(size);
        return go;
    }
    // A dynamic ball tagged "Ball", thrown with velocity v.
    static GameObject* Ball(Vector2 c, Vector2 v) {
        GameObject* go = GameObject::Create("Ball");
        go->setTag("Ball");
        go->setLayer(Layers::NameToLayer("Ball"));
        go->transform()->setPosition({c.x, c.y, 0});
        go->AddComponent<CircleCollider2D>()->setRadius(0.25f);
        auto* rb = go->AddComponent<Rigidbody2D>();
        rb->setGravityScale(0);
        rb->setVelocity(v);
        return go;
    }
};

}  // namespace zr::test
