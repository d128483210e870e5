#pragma once
// Fills the text widget on its object with the text of `key` in the player's language, and again
// whenever the language changes. Placed in a prefab next to a Text, or attached by code that shows
// a text of its own making (a level number, a message):
//
//   LanguageComponent::Show(levelText, {"level_n", "LEVEL {0}", {std::to_string(level)}});
//
// "{0}", "{1}", ... in a text are replaced by the arguments, so a translation may put the number
// where its grammar wants it.

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace zr {

class Text;
class TextMesh;

// A text by key: its default (English) wording and the values for its "{n}" marks. A plain
// string is a text of no key: shown as it is in every language (numbers, names).
struct TextKey {
    TextKey() = default;
    TextKey(const char* plain) : defaultText(plain ? plain : "") {}           // NOLINT: implicit
    TextKey(std::string plain) : defaultText(std::move(plain)) {}             // NOLINT: implicit
    TextKey(std::string k, std::string def, std::vector<std::string> a = {})  // NOLINT
        : key(std::move(k)), defaultText(std::move(def)), args(std::move(a)) {}
    std::string key;
    std::string defaultText;
    std::vector<std::string> args;
};

class LanguageComponent : public Component {
    ZR_COMPONENT(LanguageComponent)
public:
    void visit(FieldVisitor& v) override;

    // The text key (any case).
    std::string key;
    // Shown when the key is missing; empty means the widget's authored text.
    std::string defaultText;
    // Values for the "{n}" marks of the text.
    std::vector<std::string> args;
    // The widget on the same object, taken when the component comes to life: a UI text, or else a
    // text drawn in the level (a hint over a prop).
    Ref<Text> text;
    Ref<TextMesh> mesh;

    // Fills the widget again (language changed, or key/args changed).
    void ReCheck();
    // What the widget shows for the present key, args and language.
    std::string Resolve() const;

    // Shows t by key: attaches a component to t's object when it has none, and fills it now. A
    // text of no key replaces what the widget's component would show, in every language.
    static void Show(Text* t, const TextKey& what);
    static void Show(TextMesh* t, const TextKey& what);
    // The text for a key in the present language, with its "{n}" marks filled.
    static std::string Say(const TextKey& what);
    // Replaces "{0}".."{9}" in pattern by args (marks without an argument stay as written).
    static std::string Format(const std::string& pattern, const std::vector<std::string>& args);

protected:
    void OnEnterWorld() override;

private:
    bool Bind();
    // The widget's text, whichever kind it is.
    std::string* Target() const;
    static void ShowOn(GameObject* go, std::string& widgetText, const TextKey& what);
    bool bound_ = false;
};

}  // namespace zr
