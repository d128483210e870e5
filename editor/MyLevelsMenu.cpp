/*
 * Shows the stored levels in a fixed set of rows and turns a tap on a row into playing or editing.
 * Show copies the start of MyLevels::List into shown_, and PlayRow and EditRow take their index
 * into that copy, so a row means the level it displayed even if the stored list has changed since.
 * When a level cannot be opened, they call Show again to read the list afresh. MyLevelsEntry is
 * the way in from home, and ToHome the way back.
 */
#include "editor/MyLevelsMenu.h"

#include "editor/EditorScreen.h"
#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "flow/Controller.h"
#include "menus/HomeController.h"
#include "services/LanguageComponent.h"
#include "services/ScreenStack.h"
#include "services/SoundManager.h"

namespace zr {

ZR_REGISTER_COMPONENT(MyLevelsMenu);
ZR_REGISTER_COMPONENT(MyLevelsEntry);

void MyLevelsMenu::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("rows", rows);
    v.field("empty", empty);
    v.op("ToHome", this, &MyLevelsMenu::ToHome);
    v.op("PlayRow", this, &MyLevelsMenu::PlayRow);
    v.op("EditRow", this, &MyLevelsMenu::EditRow);
    v.op("NewLevel", this, &MyLevelsMenu::NewLevel);
}

void MyLevelsMenu::Show() {
    // The list has the whole screen: the top bar (coins, the way back) comes back with home.
    if (Controller* app = Controller::Instance; app && app->topUI) app->topUI->SetActive(false);
    gameObject()->SetActive(true);
    std::vector<MyLevel> all = MyLevels::List();
    // Levels beyond the rows are not shown: with 12 levels and 8 rows, shown_ holds the first 8.
    shown_.assign(all.begin(), all.begin() + static_cast<long>(std::min(all.size(), rows.size())));
    // Goes over all rows, not just the filled ones, so a row left from a longer list is hidden. An
    // unset row is skipped without shifting the others, which keeps row i on shown_[i].
    for (size_t i = 0; i < rows.size(); ++i) {
        GameObject* row = rows[i].get();
        if (!row) continue;
        row->SetActive(i < shown_.size());
        if (i >= shown_.size()) continue;
        const MyLevel& level = shown_[i];
        // The player's own words: shown as written in every language.
        if (GameObject* t = row->FindChild("Title"))
            LanguageComponent::Show(t->GetComponent<Text>(), level.title);
        if (GameObject* a = row->FindChild("Author"))
            LanguageComponent::Show(a->GetComponent<Text>(),
                                    level.author.empty() ? TextKey{"my_levels_no_author", "BY SOMEONE"}
                                                         : TextKey{"my_levels_by", "BY {0}", {level.author}});
        if (GameObject* edit = row->FindChild("EditButton")) edit->SetActive(MyLevels::IsMade(level.id));
        // With 2 stars, "Star1" and "Star2" are on and "Star3" is off. Each is set both ways
        // because the rows are reused.
        for (int s = 1; s <= 3; ++s)
            if (GameObject* star = row->FindChild("Star" + std::to_string(s)))
                star->SetActive(level.stars >= s);
    }
    if (empty) empty->SetActive(shown_.empty());
    ScreenStack::Open(this, screen::home, [this] { ToHome(); });
}

void MyLevelsMenu::PlayRow(int row) {
    // The row number comes from outside, and shown_ may hold fewer levels than there are rows.
    if (row < 0 || row >= static_cast<int>(shown_.size())) return;
    if (SoundManager::Instance) SoundManager::Instance->ButtonSfx();
    LevelDataRef record = MyLevels::Record(shown_[static_cast<size_t>(row)].id);
    if (!record || !Controller::Instance) {
        Log::Warning("EDITOR: my level ", shown_[static_cast<size_t>(row)].id, " cannot be played");
        // Reading the list again drops a level whose file no longer loads, as List leaves it out.
        Show();
        return;
    }
    gameObject()->SetActive(false);
    Controller::Instance->StartRecord(record, screen::home);
}

void MyLevelsMenu::EditRow(int row) {
    if (row < 0 || row >= static_cast<int>(shown_.size())) return;
    if (SoundManager::Instance) SoundManager::Instance->ButtonSfx();
    // The screen stays as it is when the editor opens the level; only a failure refills the rows.
    if (!EditorScreen::OpenLevel(shown_[static_cast<size_t>(row)].id)) Show();
}

void MyLevelsMenu::NewLevel() {
    if (SoundManager::Instance) SoundManager::Instance->ButtonSfx();
    EditorScreen::OpenNew();
}

void MyLevelsMenu::ToHome() {
    if (SoundManager::Instance) SoundManager::Instance->ButtonSfx();
    // Hidden before the controller is asked for home, so the screen goes away even when there is
    // no controller.
    gameObject()->SetActive(false);
    if (Controller::Instance) Controller::Instance->OnClickButtonHome();
}

void MyLevelsEntry::visit(FieldVisitor& v) {
    Component::visit(v);
    v.op("Open", this, &MyLevelsEntry::Open);
}

void MyLevelsEntry::Open() {
    if (SoundManager::Instance) SoundManager::Instance->ButtonSfx();
    if (HomeController* home = HomeController::instance) home->gameObject()->SetActive(false);
    if (MyLevelsMenu* menu = MyLevelsMenu::instance)
        menu->Show();
    else
        Log::Warning("EDITOR: there is no My levels screen in the scene");
}

}  // namespace zr
