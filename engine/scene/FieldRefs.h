#pragma once
// Reading object references needs complete scene types; kept apart so Fields.h stays light.

#include "engine/scene/GameObject.h"

namespace zr {

template <class T>
bool FieldTraits<Ref<T>>::Read(Ref<T>& v, const Json& j, LoadContext& ctx) {
    v.reset();
    Ref<T>* slot = &v;
    return ReadObjectRef(j, ctx, [slot](GameObject* go) -> bool {
        if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Object>) {
            slot->reset(go);
            return true;
        } else {
            T* c = go->GetComponent<T>();
            if (!c) return false;
            slot->reset(c);
            return true;
        }
    });
}

}  // namespace zr
