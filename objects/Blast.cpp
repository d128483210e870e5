#include "objects/Blast.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Human.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/GameObject.h"
#include "objects/EffectAbstract.h"
#include "objects/EffectManager.h"

namespace zr {

int Blast::KillInCircle(Vector2 centre, float radius, uint32_t mask) {
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || !(radius > 0)) return 0;
    // A person may have several colliders in the circle; each person counts (and dies) once, in
    // the order the query found them (not by address, which differs from one play to the next).
    std::vector<Human*> people;
    for (Collider2D* c : Physics2D::OverlapCircleAll(centre, radius, mask))
        if (Human* h = c->gameObject()->GetComponent<Human>();
            h && std::find(people.begin(), people.end(), h) == people.end())
            people.push_back(h);
    for (Human* h : people) h->KillHuman();
    return static_cast<int>(people.size());
}

float Blast::ScaledRadius(const Transform* t, float radius) {
    return t ? radius * std::fabs(t->lossyScale().x) : radius;
}

void Blast::ShowExplosion(Vector3 pos, bool vibration) {
    EffectManager* pool = EffectManager::Find();
    if (!pool) return;
    if (EffectAbstract* fx = pool->GetEffect(EffectType::Explode)) fx->Active(pos, Color::white(), vibration);
}

}  // namespace zr
