#include "services/Accessibility.h"

#include "engine/base/Log.h"
#include "engine/time/Motion.h"
#include "engine/ui/Text.h"

namespace zr {

namespace {

struct Overrides {
    std::optional<bool> reducedMotion;
    std::optional<TextSize> textSize;
    std::optional<bool> holdToggle;
};

Overrides& O() {
    static Overrides o;
    return o;
}

// The texts' size follows the stored setting.
const bool kTextSource [[maybe_unused]] =
    (Text::SetSizeSource([] { return Accessibility::TextScale(); }), true);

// The engine's decorative animation asks the stored setting.
const bool kMotionSource [[maybe_unused]] =
    (Motion::SetSource([] { return Accessibility::ReducedMotion(); }), true);

}  // namespace

Delegate<>& Accessibility::changed() {
    static Delegate<> d;
    return d;
}

bool Accessibility::ReducedMotion() {
    if (O().reducedMotion) return *O().reducedMotion;
    return ReducedMotionKey.Get() != 0;
}

TextSize Accessibility::GetTextSize() {
    if (O().textSize) return *O().textSize;
    int v = TextSizeKey.Get();
    if (v < 0 || v > 2) {
        static bool warned = false;
        if (!warned) Log::Warning("PREFS: TextSize ", v, " is not 0, 1 or 2; using normal");
        warned = true;
        return TextSize::Normal;
    }
    return static_cast<TextSize>(v);
}

bool Accessibility::HoldToggle() {
    if (O().holdToggle) return *O().holdToggle;
    return HoldToggleKey.Get() != 0;
}

float Accessibility::TextScale(TextSize size) {
    switch (size) {
        case TextSize::Small:
            return 0.85f;
        case TextSize::Large:
            return 1.25f;
        case TextSize::Normal:
            break;
    }
    return 1.0f;
}

float Accessibility::TextScale() {
    return TextScale(GetTextSize());
}

void Accessibility::Apply() {
    Motion::Invalidate();
    changed().Invoke();
}

// A choice the player makes wins over a command-line override from then on.
void Accessibility::SetReducedMotion(bool on) {
    O().reducedMotion.reset();
    ReducedMotionKey.Set(on ? 1 : 0);
    Apply();
}

void Accessibility::SetTextSize(TextSize size) {
    O().textSize.reset();
    TextSizeKey.Set(static_cast<int>(size));
    Apply();
}

void Accessibility::SetHoldToggle(bool on) {
    O().holdToggle.reset();
    HoldToggleKey.Set(on ? 1 : 0);
    Apply();
}

void Accessibility::OverrideReducedMotion(std::optional<bool> on) {
    O().reducedMotion = on;
    Motion::Invalidate();
}

void Accessibility::OverrideTextSize(std::optional<TextSize> size) {
    O().textSize = size;
}

void Accessibility::OverrideHoldToggle(std::optional<bool> on) {
    O().holdToggle = on;
}

bool Accessibility::ParseTextSize(const std::string& text, TextSize& out) {
    for (TextSize s : {TextSize::Small, TextSize::Normal, TextSize::Large})
        if (text == TextSizeName(s)) {
            out = s;
            return true;
        }
    return false;
}

const char* Accessibility::TextSizeName(TextSize size) {
    switch (size) {
        case TextSize::Small:
            return "small";
        case TextSize::Large:
            return "large";
        case TextSize::Normal:
            break;
    }
    return "normal";
}

}  // namespace zr
