#pragma once
// Maps component type names (as written in prefab and level files) to factories.
// Register each class once in its source file: ZR_REGISTER_COMPONENT(Laser);

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zr {

class Component;

class ComponentRegistry {
public:
    struct Entry {
        std::string name;
        std::unique_ptr<Component> (*create)();
        bool (*isA)(const Component*);  // true for this class and classes derived from it
    };

    template <class T>
    static bool Add(const char* name) {
        Register(Entry{name, []() -> std::unique_ptr<Component> { return std::make_unique<T>(); },
                       [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; }});
        return true;
    }
    // Registers an abstract base by name (call lists may name it); it cannot be created.
    template <class T>
    static bool AddBase(const char* name) {
        Register(
            Entry{name, nullptr, [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; }});
        return true;
    }
    static void Register(Entry entry);
    static const Entry* Find(const std::string& name);
    static std::unique_ptr<Component> Create(const std::string& name);
    static std::vector<std::string> Names();
};

}  // namespace zr

#define ZR_REGISTER_COMPONENT(T) \
    static const bool zr_registered_##T [[maybe_unused]] = ::zr::ComponentRegistry::Add<T>(#T)
#define ZR_REGISTER_BASE(T) \
    static const bool zr_registered_##T [[maybe_unused]] = ::zr::ComponentRegistry::AddBase<T>(#T)
