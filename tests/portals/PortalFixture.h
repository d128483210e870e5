#pragma once
// A bare world with real physics for portal pairs: the pair prefab placed where a test wants it,
// weightless balls thrown at a velocity, objects on the rope's layers, and a sound manager whose
// effects channel tells how often the portals sounded.

#include <gtest/gtest.h>

#include <string>

#include "core/RopeController.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Prefab.h"
#include "objects/TeleportPortal.h"
#include "services/SoundManager.h"
#include "support/SceneFixture.h"

namespace zr::test {

class PortalFixture : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Physics2D::ResetSettings();
        // The game's collision matrix, as the rope sets it when the stage is built.
        RopeController::SetUpLayers();
        sound = GameObject::Create("SoundManager")->AddComponent<SoundManager>();
        sound->preloadClips = false;
        Frame();
        sound->sfx->ClearHistory();
    }

    // The pair prefab with its portals at a and b, turned by the given degrees.
    void Pair(Vector2 a, Vector2 b, float degreesA = 0, float degreesB = 0) {
        GameObject* pair = Prefabs::Instantiate("TeleportPortalPair");
        ASSERT_TRUE(pair);
        GameObject* ga = pair->FindChild("PortalA");
        GameObject* gb = pair->FindChild("PortalB");
        ASSERT_TRUE(ga && gb);
        ga->transform()->setPosition({a.x, a.y, 0});
        gb->transform()->setPosition({b.x, b.y, 0});
        ga->transform()->setLocalEulerAngles({0, 0, degreesA});
        gb->transform()->setLocalEulerAngles({0, 0, degreesB});
        A = ga->GetComponent<TeleportPortal>();
        B = gb->GetComponent<TeleportPortal>();
        ASSERT_TRUE(A && B);
        ASSERT_EQ(A->other.get(), B);
        ASSERT_EQ(B->other.get(), A);
    }

    // A weightless ball tagged "Ball" at p, moving at v (units per second) and spinning.
    static Rigidbody2D* Ball(const std::string& name, Vector2 p, Vector2 v, float spin = 0, float scale = 1) {
        GameObject* go = GameObject::Create(name);
        go->setTag("Ball");
        go->setLayer(Layers::NameToLayer("Ball"));
        go->transform()->setPosition({p.x, p.y, 0});
        go->transform()->setLocalScale({scale, scale, 1});
        auto* body = go->AddComponent<Rigidbody2D>();
        body->setGravityScale(0);
        body->setAngularDrag(0);
        go->AddComponent<CircleCollider2D>()->setRadius(0.2f);
        body->setVelocity(v);
        body->setAngularVelocity(spin);
        return body;
    }

    // How many times the portals' sound played since the last call.
    int TeleportSounds() {
        int n = 0;
        for (const auto& play : sound->sfx->history())
            if (play.clip == "teleport") ++n;
        sound->sfx->ClearHistory();
        return n;
    }

    SoundManager* sound = nullptr;
    TeleportPortal* A = nullptr;
    TeleportPortal* B = nullptr;
};

}  // namespace zr::test
