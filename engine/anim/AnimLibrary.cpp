/*
 * Loads animation data by name, keeps the parsed result and hands out shared pointers to it.
 * Controller and Rig go through Lookup, which reads and parses a file on the first request and
 * answers from the cache afterwards. AddFromText and Check use the same parser, but the first
 * stores its result and the second does not. A rig's base is fetched through Rig while the rig
 * itself is still being parsed, so Lookup can be re-entered.
 */
#include "engine/anim/AnimLibrary.h"
#include "engine/base/JsonText.h"

#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/anim/AnimReader.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/RigData.h"
#include "engine/base/Log.h"
#include "engine/platform/Paths.h"
#include "engine/scene/Prefab.h"

namespace zr {

namespace {

// Parse fills at most one pointer, chosen by the data's kind; both stay null for data that could
// not be used.
struct Entry {
    std::shared_ptr<const AnimatorController> controller;
    std::shared_ptr<const RigData> rig;
};

std::map<std::string, Entry>& Entries() {
    static std::map<std::string, Entry> entries;
    return entries;
}

// Names being loaded right now: a rig that extends itself, directly or not, is an error.
std::set<std::string>& Loading() {
    static std::set<std::string> names;
    return names;
}

// Parses j as the data of name into e; false with the problems in r when unusable.
bool Parse(const std::string& name, const Json& j, AnimReader& r, Entry& e) {
    if (!j.is_object() || !j.contains("kind") || !j["kind"].is_string()) {
        r.error("", "animation data needs a \"kind\": \"animator\" or \"rig\"");
        return false;
    }
    std::string kind = j["kind"].get<std::string>();
    if (kind == "animator") {
        e.controller = AnimatorController::FromJson(j, name, r);
        return e.controller != nullptr;
    }
    if (kind == "rig") {
        // The name enters the cache only after parsing, so the cache cannot catch a cycle. If a
        // extends b and b extends a, the second parse of a finds its name still in the set and
        // fails here.
        if (!Loading().insert(name).second) {
            r.error("extends", "the rig \"" + name + "\" extends itself");
            return false;
        }
        e.rig = RigData::FromJson(j, name, r, [](const std::string& base) { return AnimLibrary::Rig(base); });
        Loading().erase(name);
        return e.rig != nullptr;
    }
    r.error("kind", "unknown kind \"" + kind + "\" (expected \"animator\" or \"rig\")");
    return false;
}

bool ParseText(const std::string& name, const std::string& text, AnimReader& r, Entry& e) {
    Json j;
    std::string why;
    if (!JsonText::Parse(text, j, &why)) {
        r.error("", why);
        return false;
    }
    return Parse(name, j, r, e);
}

const Entry& Lookup(const std::string& name) {
    auto& entries = Entries();
    auto it = entries.find(name);
    // The reference stays valid while nested lookups add other names, since map nodes do not move;
    // erasing the name ends it.
    if (it != entries.end()) return it->second;
    Entry e;
    std::string path = AnimLibrary::PathOf(name);
    std::string text;
    if (!ReadTextFile(path, text)) {
        Log::Error("ANIM: no animation data \"", name, "\" (", path, ")");
    } else {
        AnimReader r(path);
        if (!ParseText(name, text, r, e)) Log::Error("ANIM: animation data \"", name, "\" is not usable");
    }
    // Kept even when empty, so a missing file is reported once and not read again every frame.
    return entries[name] = std::move(e);
}

}  // namespace

std::shared_ptr<const AnimatorController> AnimLibrary::Controller(const std::string& name) {
    const Entry& e = Lookup(name);
    if (!e.controller && e.rig) Log::Error("ANIM: \"", name, "\" is a rig, not an animator");
    return e.controller;
}

std::shared_ptr<const RigData> AnimLibrary::Rig(const std::string& name) {
    const Entry& e = Lookup(name);
    if (!e.rig && e.controller) Log::Error("ANIM: \"", name, "\" is an animator, not a rig");
    return e.rig;
}

bool AnimLibrary::AddFromText(const std::string& name, const std::string& text,
                              std::vector<std::string>* errors) {
    AnimReader r(name + " (text)");
    Entry e;
    bool ok = ParseText(name, text, r, e);
    if (errors) *errors = r.errors();
    if (!ok) return false;
    // Reached only on success, so unusable text leaves an earlier entry of that name in place.
    Entries()[name] = std::move(e);
    return true;
}

// The checked data is not cached, though a base rig it fetches through Rig is.
std::vector<std::string> AnimLibrary::Check(const std::string& name) {
    std::string path = PathOf(name);
    std::string text;
    if (!ReadTextFile(path, text)) return {"cannot read " + path};
    AnimReader r(path);
    Entry e;
    // Gives a rejection that left no message one of its own, since an empty result means no
    // problems.
    if (!ParseText(name, text, r, e) && r.errors().empty()) return {path + ": not usable"};
    return r.errors();
}

void AnimLibrary::Forget(const std::string& name) {
    // Holders of the shared pointer keep the old data; an Animator that has it loaded goes on
    // using it while its controller name stays the same.
    Entries().erase(name);
}

void AnimLibrary::Clear() {
    Entries().clear();
}

std::string AnimLibrary::PathOf(const std::string& name) {
    return Paths::Asset("anim/" + name + ".json");
}

}  // namespace zr
