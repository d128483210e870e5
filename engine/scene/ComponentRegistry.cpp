/*
 * Keeps one table from type name to factory and type test, filled by the registration macros
 * during static initialisation and searched by name afterwards.
 */
#include "engine/scene/ComponentRegistry.h"

#include <algorithm>
#include <map>

#include "engine/base/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace zr {
namespace {
// Built on first use, because registrations in other source files may run before this file's own
// statics.
std::map<std::string, ComponentRegistry::Entry>& Table() {
    static std::map<std::string, ComponentRegistry::Entry> t;
    return t;
}
}  // namespace

void ComponentRegistry::Register(Entry entry) {
    auto& t = Table();
    if (t.contains(entry.name)) {
        Log::Error("ENGINE: component type ", entry.name, " registered twice");
        return;
    }
    // Copied first, since the entry holding the name is moved in the next line.
    std::string key = entry.name;
    t.emplace(std::move(key), std::move(entry));
}

const ComponentRegistry::Entry* ComponentRegistry::Find(const std::string& name) {
    auto& t = Table();
    auto it = t.find(name);
    return it == t.end() ? nullptr : &it->second;
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& name) {
    const Entry* e = Find(name);
    // A registered base has a null factory, so it gives null just as an unknown name does.
    if (!e || !e->create) return nullptr;
    return e->create();
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (auto& [k, v] : Table()) out.push_back(k);
    return out;
}

ZR_REGISTER_BASE(Transform);

}  // namespace zr
