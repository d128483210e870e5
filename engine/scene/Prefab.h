#pragma once
// Prefabs, levels and scenes are JSON trees of objects. A node:
//
//   { "name": "Laser", "tag": "Saw", "layer": "Default", "active": true,
//     "position": [x, y] or [x, y, z], "rotation": z or [x, y, z], "scale": s, [sx, sy] or [sx, sy, sz],
//     "components": [ { "type": "LaserLine", "speed": 2, "target": "Beam/End" } ],
//     "children": [ nodes ] }
//
// An instance of a shared prefab names it and overrides what it needs:
//
//   { "prefab": "Laser", "name": "Laser (2)", "position": [1, 2],
//     "set": { "Laser": { "delay": 1.5 } },                 fields of the root's components, by type
//     "override": { "Beam/End": { "position": [3, 0] } },   the same keys for descendants
//     "components": [ ... ], "children": [ ... ] }          added to the instance
//
// References are paths from the file's root object ("." is the root), {"prefab": "Name"} for a
// prefab's template, or null. Loading never half-builds: any error (unknown type or field, wrong
// value, dangling reference) is reported with file, object path and field, and nothing is returned.

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

namespace zr {

class PrefabLoader {
public:
    // Builds a detached tree from a node; null on any error (the errors are in ctx and the log).
    static std::unique_ptr<GameObject> Build(const Json& node, LoadContext& ctx);
    // Parses text (fileName names it in messages) and builds it.
    static std::unique_ptr<GameObject> FromText(const std::string& text, const std::string& fileName,
                                                std::vector<std::string>* errors = nullptr);
    static std::unique_ptr<GameObject> FromFile(const std::string& path,
                                                std::vector<std::string>* errors = nullptr);
    // Reads a node's transform keys ("position", "rotation", "scale") onto t.
    static bool ReadTransform(const Json& node, Transform* t, LoadContext& ctx);
};

// The prefab library: templates by name, loaded once from assets/prefabs/NAME.json. Templates
// stay out of the world; Instantiate copies them in.
class Prefabs {
public:
    // The template, or null (logged) when the file is missing or broken.
    static GameObject* Get(const std::string& name);
    // Adds a template made in code (tests, generated content); replaces one of the same name.
    static void Register(const std::string& name, std::unique_ptr<GameObject> templ);
    static GameObject* Instantiate(const std::string& name, GameObject* parent = nullptr);
    static void Clear();
};

// Reads a whole text file of bounded size (Files::Read); false, with the reason in why, when it
// cannot be read.
bool ReadTextFile(const std::string& path, std::string& out, std::string* why = nullptr);

}  // namespace zr
