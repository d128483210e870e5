#pragma once
// A value keyed over time: keys sorted by time (seconds), each with the easing that carries it to
// the next key (or a hold). Before the first key the value is the first key's, after the last key
// the last's. Numbers, vectors and colours blend; other values (texts, flags, raw JSON) hold.
//
// In data files a key is [t, value], [t, value, "Ease"] or {"t": t, "v": value, "ease": "Ease"};
// a track may give a default "ease" for its keys.

#include <algorithm>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/anim/AnimReader.h"
#include "engine/time/Motion.h"

namespace zr {

template <class T>
struct Keyframe {
    float time = 0;
    T value{};
    KeyEase ease;
};

namespace anim_detail {
inline float Blend(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vector2 Blend(Vector2 a, Vector2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}
inline Vector3 Blend(Vector3 a, Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}
inline Color Blend(Color a, Color b, float t) {
    // Colours stay in range even under an overshooting ease.
    return Color::Lerp(a, b, t);
}
template <class T>
constexpr bool kBlends = std::is_same_v<T, float> || std::is_same_v<T, Vector2> ||
                         std::is_same_v<T, Vector3> || std::is_same_v<T, Color>;
}  // namespace anim_detail

template <class T>
class Keyframes {
public:
    std::vector<Keyframe<T>> keys;

    bool empty() const { return keys.empty(); }
    float endTime() const { return keys.empty() ? 0.0f : keys.back().time; }

    // The value at time t (seconds). Keys must not be empty.
    T Sample(float t) const {
        if (keys.size() == 1 || t <= keys.front().time) return keys.front().value;
        if (t >= keys.back().time) return keys.back().value;
        auto it = std::upper_bound(keys.begin(), keys.end(), t,
                                   [](float v, const Keyframe<T>& k) { return v < k.time; });
        const Keyframe<T>& b = *it;
        const Keyframe<T>& a = *(it - 1);
        if constexpr (anim_detail::kBlends<T>) {
            if (a.ease.hold) return a.value;
            float span = b.time - a.time;
            float u = span > 0 ? (t - a.time) / span : 1.0f;
            // Less motion: pops and springs settle without overshooting.
            Ease ease = Motion::reduced() ? Motion::Calm(a.ease.ease) : a.ease.ease;
            return anim_detail::Blend(a.value, b.value, Evaluate(ease, u));
        } else {
            return a.value;
        }
    }

    // Reads a list of keys; readValue reads one value. Keys out of order are sorted; keys with a
    // bad time or value are reported and left out. False when nothing usable was read.
    bool Read(AnimReader& r, const Json& j, const std::string& where, KeyEase trackEase,
              const std::function<bool(const Json&, T&, const std::string&)>& readValue) {
        keys.clear();
        if (!j.is_array() || j.empty()) {
            r.error(where, "expected a non-empty list of keys, found " + j.dump());
            return false;
        }
        for (size_t i = 0; i < j.size(); ++i) {
            const Json& k = j[i];
            std::string at = where + "[" + std::to_string(i) + "]";
            const Json* tj = nullptr;
            const Json* vj = nullptr;
            const Json* ej = nullptr;
            if (k.is_array() && (k.size() == 2 || k.size() == 3)) {
                tj = &k[0];
                vj = &k[1];
                if (k.size() == 3) ej = &k[2];
            } else if (k.is_object() && k.contains("t") && k.contains("v")) {
                r.CheckKeys(k, {"t", "v", "ease"}, at);
                tj = &k["t"];
                vj = &k["v"];
                if (k.contains("ease")) ej = &k["ease"];
            } else {
                r.error(at, "a key is [t, value], [t, value, \"Ease\"] or {\"t\", \"v\", \"ease\"}, found " +
                                k.dump());
                continue;
            }
            Keyframe<T> key;
            key.ease = trackEase;
            if (!r.Number(*tj, key.time, at)) continue;
            if (key.time < 0) {
                r.error(at, "a key's time cannot be negative");
                continue;
            }
            if (!readValue(*vj, key.value, at)) continue;
            if (ej && !r.EaseName(*ej, key.ease, at)) continue;
            keys.push_back(std::move(key));
        }
        std::stable_sort(keys.begin(), keys.end(),
                         [](const Keyframe<T>& a, const Keyframe<T>& b) { return a.time < b.time; });
        return !keys.empty();
    }
};

}  // namespace zr
