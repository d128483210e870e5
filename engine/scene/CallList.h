#pragma once
// An authored list of calls: each entry names an object, one of its components by type name, a
// named operation and an argument, invoked in order. Buttons, animation events, erasable objects
// and tutorial triggers run these. Code can add listeners too; copies take only the authored calls.

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Fields.h"

namespace zr {

struct CallEntry {
    Ref<GameObject> target;
    std::string component;
    std::string operation;
    CallArg arg;
};

class CallList {
public:
    CallList() = default;
    CallList(const CallList& o) : calls(o.calls) {}
    CallList& operator=(const CallList& o) {
        calls = o.calls;
        return *this;
    }

    // Runs the authored calls in order, then the listeners in the order they were added.
    void Invoke();
    int AddListener(std::function<void()> fn);
    void RemoveListener(int id);
    void RemoveAllListeners();
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    std::vector<CallEntry> calls;

private:
    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int nextId_ = 1;
};

template <>
struct FieldTraits<CallList> {
    static constexpr const char* kKind = "calls";
    static bool Read(CallList& v, const Json& j, LoadContext& ctx);
    static Json Write(const CallList& v, const DumpContext& ctx);
    static void Remap(CallList& v, const RefRemap& r);
};

}  // namespace zr
