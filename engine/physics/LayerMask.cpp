/*
 * Converts layer masks between JSON and bits. Read takes an integer, one layer name or a list of
 * names, and assigns the mask only once the whole value has proved valid; otherwise it reports to
 * the load context and returns false. Write picks a form that Read takes back.
 */
#include "engine/physics/LayerMask.h"

namespace zr {

bool FieldTraits<LayerMask>::Read(LayerMask& v, const Json& j, LoadContext& ctx) {
    // Adds one layer's bit to the running set, so names on layers 3 and 5 give 8 | 32 = 40 and a
    // repeated name changes nothing.
    auto bitOf = [&ctx](const Json& name, uint32_t& bits) {
        if (!name.is_string()) {
            ctx.error("expected a layer name, found " + name.dump());
            return false;
        }
        int layer = Layers::NameToLayer(name.get<std::string>());
        if (layer < 0) {
            ctx.error("unknown layer " + name.dump());
            return false;
        }
        bits |= 1u << layer;
        return true;
    };
    if (j.is_number_integer() || j.is_number_unsigned()) {
        long long n = j.get<long long>();
        if (n < 0) {
            // -1 (all bits) is a common way to write "everything".
            if (n != -1) {
                ctx.error("a layer mask cannot be negative: " + j.dump());
                return false;
            }
            v.value = Layers::kAll;
            return true;
        }
        if (n > static_cast<long long>(Layers::kAll)) {
            ctx.error("layer mask out of range: " + j.dump());
            return false;
        }
        v.value = static_cast<uint32_t>(n);
        return true;
    }
    uint32_t bits = 0;
    if (j.is_string()) {
        if (!bitOf(j, bits)) return false;
        v.value = bits;
        return true;
    }
    if (j.is_array()) {
        for (const Json& name : j)
            if (!bitOf(name, bits)) return false;
        v.value = bits;
        return true;
    }
    ctx.error("expected a layer mask (number, layer name or list of names), found " + j.dump());
    return false;
}

Json FieldTraits<LayerMask>::Write(const LayerMask& v, const DumpContext&) {
    // Read turns -1 back into the full mask.
    if (v.value == Layers::kAll) return -1;
    Json names = Json::array();
    for (int i = 0; i < Layers::kCount; ++i) {
        if (!v.Contains(i)) continue;
        const std::string& n = Layers::LayerToName(i);
        // One set bit without a name makes the whole mask a number, since a list would lose that
        // layer. An empty mask gives an empty list, which reads back as 0.
        if (n.empty()) return v.value;
        names.push_back(n);
    }
    return names;
}

}  // namespace zr
