#pragma once
// The player's accessibility settings in one place: reduced motion, the text size and the hold as
// a toggle. Each is a stored preference applied at once (readers ask here every time; `changed`
// tells those that cache a layout). A command-line override wins over the store for one run and
// is never written to it.

#include <optional>
#include <string>

#include "engine/base/Delegate.h"
#include "services/PrefKey.h"

namespace zr {

enum class TextSize { Small, Normal, Large };

class Accessibility {
public:
    // 0/1: camera shake and zoom, bursts, pulsing UI and screen flashes stay off.
    static constexpr IntPrefKey ReducedMotionKey{"ReducedMotion", 0};
    // 0 small, 1 normal, 2 large.
    static constexpr IntPrefKey TextSizeKey{"TextSize", 1};
    // 0/1: a tap starts sending the people and the next tap stops them.
    static constexpr IntPrefKey HoldToggleKey{"HoldToggle", 0};

    static bool ReducedMotion();
    static TextSize GetTextSize();
    static bool HoldToggle();
    // The factor every text's size is multiplied by: 0.85, 1 or 1.25.
    static float TextScale();
    static float TextScale(TextSize size);

    // Store the setting and apply it now; it also ends that setting's override.
    static void SetReducedMotion(bool on);
    static void SetTextSize(TextSize size);
    static void SetHoldToggle(bool on);

    // For one run (the command line, tests): wins over the store; nullopt gives the store back.
    static void OverrideReducedMotion(std::optional<bool> on);
    static void OverrideTextSize(std::optional<TextSize> size);
    static void OverrideHoldToggle(std::optional<bool> on);

    // "small", "normal", "large"; false for anything else.
    static bool ParseTextSize(const std::string& text, TextSize& out);
    static const char* TextSizeName(TextSize size);

    // Tells the listeners that a setting changed.
    static void Apply();
    // Fired after any setting changes (through the Set functions or Apply).
    static Delegate<>& changed();
};

}  // namespace zr
