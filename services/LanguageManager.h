#pragma once
// The player's language: loads the chosen language's file from the streaming assets folder into
// a table of texts by key (keys compared without regard to case) and fills every text widget
// that carries a LanguageComponent. One instance per run (`Instance`); a second manager removes
// its own object.
//
// Files: "<EN|CN|JP|KOR|DU>_Language_Data.json", one object {"items": [{"key", "value"}, ...]};
// "-n-" in a value is a line break. The choice is stored under "Language_Key".
//
// A file that cannot be read or parsed is logged by name and English is shown instead (or, when
// English itself fails, each widget's default text). A key given twice keeps the later value.

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/SingleInstance.h"
#include "services/Language.h"

namespace zr {

class LanguageComponent;

class LanguageManager : public SingleInstance<LanguageManager> {
    ZR_COMPONENT(LanguageManager)
public:
    ZR_INSTANCE_NAME(Instance)

    void visit(FieldVisitor& v) override;
    void Awake() override;

    // Lower-case key -> text, as read from the file (line breaks still written "-n-").
    std::unordered_map<std::string, std::string> localizedText;
    // Set when a load has completed (even one that fell back to English).
    bool isReady = false;
    // Every component that filled its widget, in registration order (destroyed ones drop out).
    std::vector<Ref<LanguageComponent>> components;

    // Takes the instance (a second manager removes its object) and loads the stored language.
    // Runs once at start-up; later calls only load again.
    void Init();
    // Loads the language (a Language value), stores it under "Language_Key" and refreshes every
    // registered text. Values outside the list are refused with a log line.
    void ChangeLanguage(int key);
    // Loads the named file of the streaming assets folder. A folder behind a web address is read
    // by a request answered on a later frame; the texts refresh when it completes.
    void LoadLocalizedText(const std::string& fileName);
    // The text for key (any case), else defaultText; "-n-" becomes a line break.
    std::string LookUp(const std::string& key, const std::string& defaultText) const;
    void AddComponent(LanguageComponent* c);
    // Fills every registered widget again.
    void RefreshAll();

    // The language whose texts are in the table (English after a failed load of another).
    Language shownLanguage() const { return shown_; }
    // A choice made before the game starts (the command line): Init stores it and loads it.
    static void ChooseAtStart(Language language) { startChoice_ = static_cast<int>(language); }
    // The text for key through the instance; defaultText (with its line breaks) when there is none.
    static std::string Localize(const std::string& key, const std::string& defaultText);

private:
    // Reads and parses one file's text into the table; false (logged, nothing added) when it is not
    // a language file.
    bool Fill(const std::string& fileName, const std::string& text);
    // The direct read of a local file, with the English fallback; ends the load.
    void LoadNow(const std::string& fileName);
    Coroutine LoadLocalizedTextOnAndroid(std::string fileName);
    void Finish(const std::string& fileName, bool ok, const std::string& text);
    static Language LanguageOfFile(const std::string& fileName);

    static inline int startChoice_ = -1;
    Language shown_ = Language::EN;
    bool initialised_ = false;
    CoroutineHandle loading_;
};

}  // namespace zr
