#include "services/LanguageComponent.h"

#include "engine/base/Log.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "services/LanguageManager.h"

namespace zr {

ZR_REGISTER_COMPONENT(LanguageComponent);

void LanguageComponent::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("key", key);
    v.field("defaultText", defaultText);
    v.field("args", args);
    v.op("ReCheck", this, &LanguageComponent::ReCheck);
}

void LanguageComponent::OnEnterWorld() {
    Component::OnEnterWorld();
    if (!Bind()) GameObject::Destroy(this);
}

bool LanguageComponent::Bind() {
    if (bound_) return true;
    text = GetComponent<Text>();
    if (!text) mesh = GetComponent<TextMesh>();
    if (!text && !mesh) {
        Log::Debug("LANG: ", gameObject()->path(), " has a language key (", key, ") but no text; removed");
        return false;
    }
    if (!LanguageManager::Instance) {
        Log::Debug("LANG: no language manager for ", gameObject()->path(), " (", key, "); removed");
        return false;
    }
    // An empty default keeps the text the widget was authored with.
    if (defaultText.empty()) defaultText = *Target();
    bound_ = true;
    ReCheck();
    LanguageManager::Instance->AddComponent(this);
    return true;
}

std::string LanguageComponent::Resolve() const {
    return Format(LanguageManager::Localize(key, defaultText), args);
}

std::string* LanguageComponent::Target() const {
    if (Text* t = text.get()) return &t->text;
    if (TextMesh* m = mesh.get()) return &m->text;
    return nullptr;
}

void LanguageComponent::ReCheck() {
    if (std::string* target = Target()) *target = Resolve();
}

std::string LanguageComponent::Say(const TextKey& what) {
    return Format(LanguageManager::Localize(what.key, what.defaultText), what.args);
}

void LanguageComponent::Show(Text* t, const TextKey& what) {
    if (t) ShowOn(t->gameObject(), t->text, what);
}

void LanguageComponent::Show(TextMesh* t, const TextKey& what) {
    if (t) ShowOn(t->gameObject(), t->text, what);
}

void LanguageComponent::ShowOn(GameObject* go, std::string& widgetText, const TextKey& what) {
    LanguageComponent* c = go->GetComponent<LanguageComponent>();
    if (!c && what.key.empty()) {
        // A number or a name on a widget that never had a key: nothing to keep up to date.
        widgetText = Format(what.defaultText, what.args);
        return;
    }
    if (!c && LanguageManager::Instance) c = go->AddComponent<LanguageComponent>();
    if (!c || c->pendingDestroy()) {
        // No manager (tools, tests): the default wording, filled in.
        widgetText = Say(what);
        return;
    }
    // Counters and clocks show the same thing most frames: the text only changes with its key,
    // its values or the language, and a change of language refills every text by itself.
    if (c->bound_ && c->key == what.key && c->defaultText == what.defaultText && c->args == what.args) return;
    c->key = what.key;
    c->defaultText = what.defaultText;
    c->args = what.args;
    if (!c->bound_ && !c->Bind()) {
        widgetText = Say(what);
        return;
    }
    c->ReCheck();
}

std::string LanguageComponent::Format(const std::string& pattern, const std::vector<std::string>& args) {
    if (args.empty()) return pattern;
    std::string out;
    out.reserve(pattern.size() + 16);
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' && pattern[i + 1] >= '0' &&
            pattern[i + 1] <= '9') {
            size_t n = static_cast<size_t>(pattern[i + 1] - '0');
            if (n < args.size()) {
                out += args[n];
                i += 2;
                continue;
            }
        }
        out += pattern[i];
    }
    return out;
}

}  // namespace zr
