/*
 * Chooses between the new-version notice and the weekly reminder. Awake starts tmpVersion at this
 * build's own version, UpdateVersion replaces it with the text it is given, and each return of
 * focus compares the kept text again. At most one of the two notices shows at a time.
 */
#include "menus/VersionUpdate.h"

#include <charconv>

#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "services/Analytics.h"
#include "services/MasterControl.h"
#include "services/PrefKeys.h"
#include "services/StoreLinks.h"

namespace zr {

ZR_REGISTER_COMPONENT(VersionUpdate);

void VersionUpdate::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("updateText", updateText);
    v.field("newVersionText", newVersionText);
    v.op("OpenUpdate", this, &VersionUpdate::OpenUpdate);
}

void VersionUpdate::Awake() {
    tmpVersion = Application::version();
}

void VersionUpdate::OnApplicationFocus(bool focus) {
    // The argument is tmpVersion itself, so UpdateVersion assigns the string to itself, which
    // leaves it unchanged.
    if (focus && !tmpVersion.empty()) UpdateVersion(tmpVersion);
}

std::optional<VersionUpdate::Number> VersionUpdate::Parse(const std::string& text) {
    int parts[3] = {0, 0, 0};
    size_t at = 0;
    for (int i = 0; i < 3; ++i) {
        size_t end = text.find('.', at);
        if (end == std::string::npos) end = text.size();
        const char* b = text.data() + at;
        const char* e = text.data() + end;
        // An empty part, as in "1..2" or "1.", is refused. Six digits reach at most 999999, which
        // fits an int, so from_chars below cannot overflow.
        if (b == e || e - b > 6) return std::nullopt;
        for (const char* p = b; p != e; ++p)
            if (*p < '0' || *p > '9') return std::nullopt;
        std::from_chars(b, e, parts[i]);
        if (end == text.size()) return Number{parts[0], parts[1], parts[2]};
        at = end + 1;
    }
    // A fourth part.
    return std::nullopt;
}

void VersionUpdate::UpdateVersion(const std::string& newVersion) {
    tmpVersion = newVersion;
    auto remote = Parse(newVersion);
    auto ours = Parse(Application::version());
    if (!remote) Log::Warning("GAME: the remote version \"", newVersion, "\" is not a version number");
    // Parts compare as numbers from major to build, so 1.10.0 is newer than 1.9.9. If either text
    // does not parse, newer is false and only the reminder can show.
    const bool newer = remote && ours && *remote > *ours;
    if (newVersionText) newVersionText->SetActive(newer);
    if (updateText) updateText->SetActive(!newer && PrefKeys::UpdateEveryweek.Get() == 1);
}

void VersionUpdate::OpenUpdate() {
    Analytics::LogEvent("home_click_update_now");
    if (MasterControl::Instance) MasterControl::Instance->OpenURL(StoreLinks::StorePage());
}

}  // namespace zr
