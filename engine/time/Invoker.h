#pragma once
// Delayed calls of a component's named operation (Component::Invoke and friends). They run on
// game time after the frame's Update, survive deactivation and end on destroy or cancel.

#include <string>

namespace zr {

class Component;

class Invoker {
public:
    // repeatSeconds < 0: once. A repeat of 0 or less than a frame runs at most once per frame.
    static void Add(Component* target, const std::string& operation, float delaySeconds, float repeatSeconds);
    static void Cancel(const Component* target, const std::string& operation);
    static void CancelAll(const Component* target);
    // operation null: any operation.
    static bool IsInvoking(const Component* target, const std::string* operation);
    static void Tick();
    static void Reset();
    static int PendingCount();
};

}  // namespace zr
