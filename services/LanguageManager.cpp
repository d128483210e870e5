/*
 * Loads one language file at a time into a table of texts and pushes those texts to the registered
 * widgets. Each load clears the table first, then reads the file directly or through a coroutine
 * when the folder is remote; both ways end in Finish, which parses the text, falls back to English
 * where it can and records the language shown. Look-ups answer from the table at any moment, so
 * until a remote load completes they give the default wording. Text already on a widget changes
 * only when RefreshAll makes its component ask again.
 */
#include "services/LanguageManager.h"

#include "engine/base/AsciiCase.h"
#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/platform/StreamingAssets.h"
#include "engine/render/Font.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "services/LanguageComponent.h"
#include "services/PrefInfo.h"

namespace zr {

ZR_REGISTER_COMPONENT(LanguageManager);

namespace {

// "A-n-B" matches at 1 and shrinks to three characters, with the line break at 1; the search goes
// on from 2, just past the break.
std::string RestoreBreaks(std::string s) {
    static const std::string mark = "-n-";
    for (size_t at = s.find(mark); at != std::string::npos; at = s.find(mark, at + 1))
        s.replace(at, mark.size(), "\n");
    return s;
}

}  // namespace

void LanguageManager::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("isReady", isReady);
}

void LanguageManager::Awake() {
    Init();
}

void LanguageManager::Init() {
    if (!isTheInstance()) {
        if (Instance)
            Log::Debug("LANG: a second language manager at ", gameObject()->path(), " removes itself");
        GameObject::Destroy(gameObject());
        return;
    }
    // Later calls skip this block, so a start choice cannot overwrite a language the player has
    // picked since.
    if (!initialised_) {
        initialised_ = true;
        if (!gameObject()->parent()) World::DontDestroyOnLoad(gameObject());
        // Stored before the load below, which reads the language back from PrefInfo; -1 means no
        // choice was made.
        if (startChoice_ >= 0) PrefInfo::SetLanguage(startChoice_);
    }
    LoadLocalizedText(LanguageFileName(LanguageFromStored(PrefInfo::GetLanguage())));
}

void LanguageManager::ChangeLanguage(int key) {
    if (key < 0 || key >= kLanguageCount) {
        Log::Warning("LANG: no language ", key, " (0 to ", kLanguageCount - 1,
                     "); the language stays as it is");
        return;
    }
    LoadLocalizedText(LanguageFileName(static_cast<Language>(key)));
    PrefInfo::SetLanguage(key);
    // A local file has filled the table by now. A remote one may still be on its way, so this puts
    // up the defaults and the coroutine refreshes again at its end.
    RefreshAll();
}

void LanguageManager::LoadLocalizedText(const std::string& fileName) {
    // Stopping the load under way keeps an older file's answer from landing in the table after a
    // newer language was asked for.
    if (loading_) StopCoroutine(loading_);
    loading_ = {};
    localizedText = {};
    isReady = false;
    const std::string path = StreamingAssets::Combine(fileName);
    if (!StreamingAssets::IsRemote(path)) {
        LoadNow(fileName);
        return;
    }
    loading_ = StartCoroutine(LoadLocalizedTextOnAndroid(fileName));
    if (!loading_) {
        Log::Warning("LANG: the language manager is not active; ", fileName, " is read at once");
        LoadNow(fileName);
    }
}

void LanguageManager::LoadNow(const std::string& fileName) {
    std::string text;
    const bool ok = StreamingAssets::ReadAllText(StreamingAssets::Combine(fileName), text);
    Finish(fileName, ok, text);
}

// The name is taken by value because the coroutine outlives the call: a reference to the caller's
// temporary string would dangle once the wait suspends.
Coroutine LanguageManager::LoadLocalizedTextOnAndroid(std::string fileName) {
    auto request = StreamingAssets::Read(StreamingAssets::Combine(fileName));
    co_await request->Wait();
    if (!request->succeeded())
        Log::Warning(
            "LANG: cannot fetch ", request->url(), " (",
            request->error().empty() ? "status " + std::to_string(request->responseCode()) : request->error(),
            ")");
    Finish(fileName, request->succeeded(), request->text());
    // The widgets showed their default texts while the file was on its way.
    RefreshAll();
}

void LanguageManager::Finish(const std::string& fileName, bool ok, const std::string& text) {
    // The table is empty here (every load starts afresh), and a file that fails adds nothing.
    const Language wanted = LanguageOfFile(fileName);
    // English is assumed until the wanted file has parsed, so every failing path below leaves
    // shown_ at English.
    shown_ = Language::EN;
    if (ok && Fill(fileName, text)) {
        shown_ = wanted;
    } else if (wanted != Language::EN) {
        Log::Warning("LANG: ", fileName, " is not usable; the texts show in English");
        const std::string english = LanguageFileName(Language::EN);
        std::string englishText;
        if (!StreamingAssets::ReadAllText(StreamingAssets::Combine(english), englishText) ||
            !Fill(english, englishText))
            Log::Warning("LANG: ", english, " is not usable either; the texts show their defaults");
    } else {
        Log::Warning("LANG: ", fileName, " is not usable; the texts show their defaults");
    }
    // Line breaking and the Han glyphs' regional forms follow the language shown.
    Fonts::SetLanguage(LanguageCode(shown_));
    isReady = true;
    loading_ = {};
}

// Both refusals return before the first insertion, so a rejected file leaves the table empty for
// the English fallback. Malformed items inside a proper list are skipped and do not make the file
// fail.
bool LanguageManager::Fill(const std::string& fileName, const std::string& text) {
    nlohmann::json doc;
    std::string why;
    if (!JsonText::Parse(text, doc, &why)) {
        Log::Warning("LANG: ", fileName, " is not valid JSON (", why, ")");
        return false;
    }
    if (!doc.is_object() || !doc.contains("items") || !doc["items"].is_array()) {
        Log::Warning("LANG: ", fileName, " has no \"items\" list");
        return false;
    }
    int skipped = 0, index = 0;
    for (const auto& item : doc["items"]) {
        ++index;
        if (!item.is_object() || !item.contains("key") || !item["key"].is_string() ||
            !item.contains("value") || !item["value"].is_string()) {
            // Only the first three bad items get a line of their own; with five, the total after
            // the loop reports 5.
            if (++skipped <= 3)
                Log::Warning("LANG: ", fileName, ": item ", index,
                             " is not {\"key\": text, \"value\": text}; skipped");
            continue;
        }
        std::string key = AsciiLower(item["key"].get<std::string>());
        // Keys are lowered first, so "Play" and "PLAY" count as the same key. try_emplace leaves
        // an existing entry alone, hence the separate assignment for a repeated key.
        auto [at, added] = localizedText.try_emplace(key, item["value"].get<std::string>());
        if (!added) {
            Log::Warning("LANG: ", fileName, ": key \"", key, "\" is given twice; the later text is kept");
            at->second = item["value"].get<std::string>();
        }
    }
    if (skipped > 3) Log::Warning("LANG: ", fileName, ": ", skipped, " malformed items skipped in all");
    return true;
}

// Finds the language by comparing against each known file name; a name that matches none counts as
// English.
Language LanguageManager::LanguageOfFile(const std::string& fileName) {
    for (int i = 0; i < kLanguageCount; ++i)
        if (fileName == LanguageFileName(static_cast<Language>(i))) return static_cast<Language>(i);
    return Language::EN;
}

// The key is lowered to match how Fill stored it. Breaks are restored on the returned copy, for a
// default text too, while the table keeps its marks.
std::string LanguageManager::LookUp(const std::string& key, const std::string& defaultText) const {
    auto at = localizedText.find(AsciiLower(key));
    return RestoreBreaks(at != localizedText.end() ? at->second : defaultText);
}

std::string LanguageManager::Localize(const std::string& key, const std::string& defaultText) {
    return Instance ? Instance->LookUp(key, defaultText) : RestoreBreaks(defaultText);
}

void LanguageManager::AddComponent(LanguageComponent* c) {
    if (!c) return;
    // A component is listed once, however often it registers, so a refresh does not fill its
    // widget twice.
    for (const auto& r : components)
        if (r.get() == c) return;
    components.emplace_back(c);
}

void LanguageManager::RefreshAll() {
    // A refresh may destroy or add components; walk a copy.
    std::vector<Ref<LanguageComponent>> now = components;
    for (const auto& r : now)
        if (LanguageComponent* c = r.get()) c->ReCheck();
    // Entries whose component is gone are dropped only after the walk, from the live list, which
    // keeps any component added meanwhile.
    std::erase_if(components, [](const Ref<LanguageComponent>& r) { return !r; });
}

}  // namespace zr
