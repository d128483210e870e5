/*
 * Translates between KeyCode values and their names through one table indexed by the enum value.
 * KeyFromName tries aliases and single digits before it searches the table, while KeyName indexes
 * it directly.
 */
#include "engine/ui/KeyCode.h"

#include <array>

namespace zr {
namespace {
// The order must match the enum entry for entry. A key added to the enum without a name here
// shifts the names after it and leaves a null last entry, which the string comparison in
// KeyFromName cannot take.
const std::array<const char*, static_cast<size_t>(KeyCode::Count)>& Names() {
    static const std::array<const char*, static_cast<size_t>(KeyCode::Count)> names = {
        "None",       "Escape",    "Return",     "Backspace",   "Tab",
        "Space",      "Delete",    "UpArrow",    "DownArrow",   "LeftArrow",
        "RightArrow", "LeftShift", "RightShift", "LeftControl", "RightControl",
        "Alpha0",     "Alpha1",    "Alpha2",     "Alpha3",      "Alpha4",
        "Alpha5",     "Alpha6",    "Alpha7",     "Alpha8",      "Alpha9",
        "A",          "B",         "C",          "D",           "E",
        "F",          "G",         "H",          "I",           "J",
        "K",          "L",         "M",          "N",           "O",
        "P",          "Q",         "R",          "S",           "T",
        "U",          "V",         "W",          "X",           "Y",
        "Z",          "F1",        "F2",         "F3",          "F4",
        "F5",         "F6",        "F7",         "F8",          "F9",
        "F10",        "F11",       "F12"};
    return names;
}
}  // namespace

KeyCode KeyFromName(const std::string& name) {
    if (name == "Back") return KeyCode::Escape;
    if (name == "Enter") return KeyCode::Return;
    // Needs Alpha0 to Alpha9 to be consecutive: "3" gives Alpha0 + 3, which is Alpha3.
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (name[0] - '0'));
    const auto& n = Names();
    // Exact, case-sensitive match: "escape" finds nothing.
    for (size_t i = 0; i < n.size(); ++i)
        if (name == n[i]) return static_cast<KeyCode>(i);
    return KeyCode::None;
}

const char* KeyName(KeyCode key) {
    // A negative value turns into a huge index, so the one upper bound check covers both ends.
    size_t i = static_cast<size_t>(key);
    return i < Names().size() ? Names()[i] : "None";
}

}  // namespace zr
