// Fuzz target for language files: the bytes are a language's file in the streaming assets
// folder, loaded by the language manager as a change of language does, then looked up and shown
// on a text widget.

#include "engine/platform/StreamingAssets.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "fuzz/FuzzSupport.h"
#include "services/LanguageComponent.h"
#include "services/LanguageManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zr;
    fuzz::Quiet();
    fuzz::MemoryPrefs();
    static const std::string folder = fuzz::Scratch() + "/lang";
    static bool ready = [] {
        StreamingAssets::SetPath(folder);
        fuzz::WriteFile(folder + "/EN_Language_Data.json",
                        R"({"items": [{"key": "play", "value": "PLAY"}]})");
        return true;
    }();
    (void)ready;
    fuzz::WriteFile(folder + "/KOR_Language_Data.json", fuzz::Text(data, size));
    auto* manager = GameObject::Create("Language")->AddComponent<LanguageManager>();
    auto* label = GameObject::Create("Label");
    auto* text = label->AddComponent<Text>();
    LanguageComponent::Show(text, {"play", "PLAY {0}", {"1"}});
    manager->ChangeLanguage(static_cast<int>(Language::KOR));
    (void)manager->LookUp("PLAY", "-n-");
    FrameLoop::RunFrame(1.0 / 60.0);
    FrameLoop::ResetWorld();
    return 0;
}
