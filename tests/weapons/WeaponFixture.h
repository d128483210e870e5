#pragma once
// The hazards' bare world plus what the weapons reach for: a projectile pool and a pool of
// explosion effects, both from their prefabs as the game scene has them.

#include "engine/scene/Prefab.h"
#include "hazards/HazardFixture.h"
#include "objects/BulletManager.h"
#include "objects/EffectAbstract.h"
#include "objects/EffectManager.h"

namespace zr::test {

class WeaponFixture : public HazardFixture {
protected:
    void SetUp() override {
        HazardFixture::SetUp();
        pool = Prefabs::Instantiate("ProjectilePool")->GetComponent<BulletManager>();
        GameObject* fx = GameObject::Create("Effects");
        fx->SetActive(false);
        effects = fx->AddComponent<EffectManager>();
        effects->effectTemplates = {Prefabs::Get("ExplodeEffect")};
        fx->SetActive(true);
    }
    // Explosions showing now.
    int ExplosionsShown() const {
        int n = 0;
        for (auto& e : effects->effectList[EffectType::Explode])
            if (e && e->IsActive()) ++n;
        return n;
    }
    // People of the play sliding from a to b (and on), as a held press sends them.
    Human* Slider(std::vector<Vector2> path) {
        Human* h = StandingPerson(path.front());
        h->canUpdate = true;
        h->Swap(std::make_shared<std::vector<Vector2>>(std::move(path)));
        return h;
    }
    BulletManager* pool = nullptr;
    EffectManager* effects = nullptr;
};

}  // namespace zr::test
