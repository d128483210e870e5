/*
 * Runs the editing of one level, from opening a draft to sharing it. Edits change the draft and go
 * through Edited to Rebuild, which writes the file, has it checked and ends in ShowState, so the
 * panel is drawn from the draft and the check result. A press fixes the selection and the box
 * being moved, drags only preview, and the release commits. Play-tests and the background solver
 * each give a solution together with the level it won; that pair counts as a win only while the
 * draft still makes the same level, and sharing depends on it.
 */
#include "editor/EditorScreen.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/LevelGenerator.h"
#include "core/LevelMap.h"
#include "editor/EdgeSnap.h"
#include "editor/EditorPointer.h"
#include "editor/MyLevels.h"
#include "editor/MyLevelsMenu.h"
#include "engine/base/Log.h"
#include "engine/platform/Paths.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/Controller.h"
#include "flow/GameController.h"
#include "services/LanguageComponent.h"
#include "services/LevelData.h"
#include "services/ScreenStack.h"
#include "services/SoundManager.h"

// The level is set up on the stage the game plays on, with game time stopped, so what the
// editor shows is what a player will meet. Each change writes the draft's asset and sets it up
// again through the level check (which is also the validation); a piece being dragged moves on
// screen at once and lands in the draft when the pointer lets go.

namespace zr {

ZR_REGISTER_COMPONENT(EditorScreen);

using Json = nlohmann::json;

namespace {

// The palette's groups, in the order the palette lists its pieces.
const std::vector<std::string>& Groups() {
    // Built once, on first use, by keeping each group the first time it is met: pieces of groups
    // a, b, a give a, b.
    static const std::vector<std::string> groups = [] {
        std::vector<std::string> out;
        for (const PalettePiece& p : LevelFile::Palette())
            if (std::find(out.begin(), out.end(), p.group) == out.end()) out.push_back(p.group);
        return out;
    }();
    return groups;
}

// The place of a piece in this list is its slot number, so ShowPalette and SlotPrefab both take
// their pieces from here. The pointers are to the palette's own entries, not to copies.
std::vector<const PalettePiece*> PiecesOf(const std::string& group) {
    std::vector<const PalettePiece*> out;
    for (const PalettePiece& p : LevelFile::Palette())
        if (group == p.group) out.push_back(&p);
    return out;
}

// The English names of the groups (their keys are "editor_group_" + the group).
std::string GroupEnglish(const std::string& group) {
    static const std::vector<std::pair<std::string, std::string>> names = {{"stage", "START AND END"},
                                                                           {"ledges", "LEDGES AND WALLS"},
                                                                           {"wheels", "WHEELS"},
                                                                           {"hazards", "HAZARDS"},
                                                                           {"shooters", "SHOOTERS"},
                                                                           {"explosives", "EXPLOSIVES"},
                                                                           {"blocks", "BLOCKS AND PLATFORMS"},
                                                                           {"props", "PROPS"},
                                                                           {"mechanisms", "MECHANISMS"},
                                                                           {"portals", "PORTALS"},
                                                                           {"bystanders", "BYSTANDERS"}};
    for (const auto& [k, v] : names)
        if (k == group) return v;
    // A group without an entry above shows its own key, so the palette heading is not left blank.
    return group;
}

// Here and in FamilyEnglish, a mode that is neither Time nor Limit reads as normal.
const char* FamilyKey(GameMode m) {
    return m == GameMode::Time    ? "editor_family_time"
           : m == GameMode::Limit ? "editor_family_limit"
                                  : "editor_family_normal";
}
const char* FamilyEnglish(GameMode m) {
    return m == GameMode::Time ? "AGAINST THE CLOCK" : m == GameMode::Limit ? "SHORT ROPE" : "NORMAL";
}

// Searches depth first, a parent before its children, and gives the first match or null. The whole
// name must match, so looking for Piece1 does not stop at Piece12.
GameObject* FindNamed(GameObject* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->name() == name) return root;
    for (const auto& child : root->children())
        if (GameObject* hit = FindNamed(child.get(), name)) return hit;
    return nullptr;
}

// The first box is copied rather than joined, as `box` may hold nothing yet; later ones stretch
// it. {0, 0, 2, 1} with {1, -1, 3, 1} spans x 0 to 4 and y -1 to 1, which gives {0, -1, 4, 2}.
void Unite(Rect& box, const Rect& r, bool& any) {
    if (!any) {
        box = r;
        any = true;
        return;
    }
    float x0 = std::min(box.x, r.x), y0 = std::min(box.y, r.y);
    float x1 = std::max(box.x + box.width, r.x + r.width), y1 = std::max(box.y + box.height, r.y + r.height);
    box = {x0, y0, x1 - x0, y1 - y0};
}

// A Rect starts at its low corner, so half the size comes off the centre: a 1 by 1 box around {0,
// 0} is {-0.5, -0.5, 1, 1}.
Rect Around(Vector2 c, Vector2 size) {
    return {c.x - size.x / 2, c.y - size.y / 2, size.x, size.y};
}

bool Interactable(Button* b, bool on) {
    if (b) b->interactable = on;
    return on;
}

}  // namespace

// The visitor knows each scene reference and action by the string given here, so renaming a C++
// member leaves that name as it was. The working state, such as the draft, the selection and the
// solution, is not handed over.
void EditorScreen::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("panel", panel);
    v.field("slots", slots);
    v.field("groupText", groupText);
    v.field("statusText", statusText);
    v.field("tools", tools);
    v.field("selection", selection);
    v.field("ghost", ghost);
    v.field("problem", problem);
    v.field("problemNote", problemNote);
    v.field("undoButton", undoButton);
    v.field("redoButton", redoButton);
    v.field("playButton", playButton);
    v.field("saveButton", saveButton);
    v.field("exportButton", exportButton);
    v.field("settingsPanel", settingsPanel);
    v.field("limitRow", limitRow);
    v.field("familyText", familyText);
    v.field("peopleText", peopleText);
    v.field("oneStarText", oneStarText);
    v.field("threeStarsText", threeStarsText);
    v.field("limitText", limitText);
    v.field("limitLabel", limitLabel);
    v.field("titleField", titleField);
    v.field("authorField", authorField);
    v.op("Back", this, &EditorScreen::Back);
    v.op("Undo", this, &EditorScreen::Undo);
    v.op("Redo", this, &EditorScreen::Redo);
    v.op("PlayTest", this, &EditorScreen::PlayTest);
    v.op("Save", this, &EditorScreen::Save);
    v.op("Export", this, &EditorScreen::Export);
    v.op("PrevGroup", this, &EditorScreen::PrevGroup);
    v.op("NextGroup", this, &EditorScreen::NextGroup);
    v.op("RotateSelected", this, &EditorScreen::RotateSelected);
    v.op("MirrorSelected", this, &EditorScreen::MirrorSelected);
    v.op("Bigger", this, &EditorScreen::Bigger);
    v.op("Smaller", this, &EditorScreen::Smaller);
    v.op("DeleteSelected", this, &EditorScreen::DeleteSelected);
    v.op("OpenSettings", this, &EditorScreen::OpenSettings);
    v.op("CloseSettings", this, &EditorScreen::CloseSettings);
    v.op("CycleFamily", this, &EditorScreen::CycleFamily);
    v.op("Adjust", this, &EditorScreen::Adjust);
}

void EditorScreen::Awake() {
    SingleInstance::Awake();
    // The typed title and name are settings like any other: one edit each, undoable.
    Ref<EditorScreen> self = this;
    // The listener holds a Ref to the screen and tests it before use, because the field could
    // report an edit after the screen has gone.
    auto bind = [self](InputField* field, bool title) {
        if (!field) return;
        field->characterLimit = static_cast<int>(LevelFile::kMaxTextChars);
        field->AddEndEditListener([self, title](const std::string& text) {
            if (!self) return;
            // Starts from the current settings, so only the edited text differs. A title with
            // nothing left after cleaning keeps its old value, while an emptied author name is
            // accepted.
            DraftSettings s = self->draft_.settings();
            std::string clean;
            // Drops control characters and angle brackets: "A<b>" becomes "Ab". The cast matters
            // for text beyond ASCII, whose UTF-8 bytes can be negative as plain char and would
            // then be dropped as if they were control characters.
            for (char c : text)
                if (static_cast<unsigned char>(c) >= 0x20 && c != '<' && c != '>' && c != 0x7F) clean += c;
            (title ? s.title : s.author) = clean.empty() && title ? s.title : clean;
            self->SetSettings(s);
        });
    };
    bind(titleField.get(), true);
    bind(authorField.get(), false);
}

// ---- Opening and leaving.

void EditorScreen::OpenNew() {
    EditorScreen* e = instance;
    if (!e) {
        Log::Warning("EDITOR: there is no editor screen in the scene");
        return;
    }
    // A new level's title in the player's language (the player's own words from then on).
    DraftSettings fresh;
    fresh.title = LanguageComponent::Say({"editor_default_title", "MY LEVEL"});
    // All that belonged to the previous draft has to go with it: the selection, the stored id, the
    // shared file's path and the win.
    e->draft_ = LevelDraft(fresh);
    e->selected_ = 0;
    e->group_ = 0;
    // With an id left here, the next Save would remove the previously edited level as the old
    // version of this one.
    e->savedId_.clear();
    e->exported_.clear();
    e->solution_ = Json::array();
    e->wonLevel_ = Json();
    e->Open();
    e->Status("editor_start", "DRAG PIECES ONTO THE LEVEL");
}

bool EditorScreen::OpenLevel(const std::string& id) {
    EditorScreen* e = instance;
    LevelFile file;
    std::string why;
    // Nothing in the editor changes until the load has succeeded, so a failed open leaves the
    // current draft as it was.
    if (!e || !MyLevels::Load(id, file, why)) {
        Log::Warning("EDITOR: my level ", id, " cannot be edited: ", why);
        return false;
    }
    e->draft_ = LevelDraft(file);
    e->selected_ = 0;
    // Remembered so that the next Save replaces this stored level instead of adding a second one.
    e->savedId_ = id;
    e->exported_.clear();
    e->solution_ = file.solution;
    // A stored level's solution won it as it was stored.
    e->wonLevel_ = file.solution.empty() ? Json() : e->draft_.ToFile().level;
    e->Open();
    e->Status("editor_opened", "EDITING {0}", {file.title});
    return true;
}

// The common way in for a new level, a stored one and the return from a play-test. The draft must
// be in place first, since Rebuild writes it out.
void EditorScreen::Open() {
    if (Controller* app = Controller::Instance; app && app->topUI) app->topUI->SetActive(false);
    if (MyLevelsMenu* menu = MyLevelsMenu::instance) menu->gameObject()->SetActive(false);
    if (panel) panel->SetActive(true);
    if (settingsPanel) settingsPanel->SetActive(false);
    if (ghost) ghost->SetActive(false);
    // A drag or carry cut short by leaving must not go on when the screen opens again.
    moving_ = carrying_ = false;
    Rebuild();
    // Going back from this screen means Back, which may only close the settings. The entry is
    // closed again by Leave and by PlayTest.
    ScreenStack::Open(this, screen::home, [this] { Back(); });
}

// Works in two steps: while the settings are open it closes them, and only the next call leaves
// the editor.
void EditorScreen::Back() {
    if (SoundManager::Instance) SoundManager::Instance->ButtonSfx();
    if (settingsPanel && settingsPanel->activeSelf()) {
        CloseSettings();
        return;
    }
    Leave();
}

// Nothing is saved on the way out; changes made since the last Save do not reach My levels.
void EditorScreen::Leave() {
    if (GameController* game = GameController::instance) game->StopLevel();
    // The working copies of the level go; what was saved stays in My levels.
    std::error_code ec;
    // Either name may be the one last written, so both are removed. The error code form keeps a
    // file that does not exist from throwing.
    for (const char* name : {"editing-a.json", "editing-b.json"})
        std::filesystem::remove(std::filesystem::path(MyLevels::Dir()) / name, ec);
    if (panel) panel->SetActive(false);
    ScreenStack::Close(this);
    // Rebuild stopped the time, so it must run again for the rest of the game; a scale that is no
    // longer 0 is left alone.
    if (Time::timeScale() == 0) Time::setTimeScale(1);
    if (MyLevelsMenu* menu = MyLevelsMenu::instance) menu->Show();
}

// ---- The level on the stage.

void EditorScreen::Rebuild() {
    // The loader keeps a level it has set up from the same file: two names taken in turn make
    // it read each change afresh.
    std::error_code ec;
    std::filesystem::create_directories(MyLevels::Dir(), ec);
    // Each Rebuild switches to the other name, so two in a row never use the same path.
    flip_ = !flip_;
    draftPath_ =
        (std::filesystem::path(MyLevels::Dir()) / (flip_ ? "editing-a.json" : "editing-b.json")).string();
    LevelFile file = draft_.ToFile(SavedSolution());
    // Holds the first check's reason, and empty means no problem. It is cleared so that a message
    // from the previous draft cannot stay.
    fileProblem_.clear();
    file.Validate(fileProblem_);
    {
        // The inner block closes the stream, so the whole text is in the file before CheckFile
        // reads it below.
        std::ofstream out(draftPath_, std::ios::binary | std::ios::trunc);
        out << file.level.dump(1) << "\n";
    }
    // The errors and warnings kept here decide which buttons work and which note ShowProblem puts
    // up, until the next Rebuild.
    check_ = LevelChecker::CheckFile(draft_.settings().family, draftPath_, false);
    // Nothing moves while the level is being made.
    Time::setTimeScale(0);
    // An undo or redo can take the selected piece away. Only ids above 0 are looked up as pieces:
    // 0 is no selection, and the two stage markers live in the settings.
    if (selected_ > 0 && !draft_.Find(selected_)) selected_ = 0;
    ShowState();
}

// Looked up by name on each call instead of being kept, because Rebuild sets the level up again.
// Gives null when no level map is on the stage.
GameObject* EditorScreen::PieceObject(int id) const {
    LevelGenerator* gen = LevelGenerator::Instance;
    if (!gen || !gen->selectedLevelMap) return nullptr;
    return FindNamed(gen->selectedLevelMap->gameObject(), LevelDraft::PieceName(id));
}

// The box used for picking, framing and lining up, in world units. False means that the id is
// unknown, and `out` is then left as it was, which ShowProblem relies on.
bool EditorScreen::PieceBounds(int id, Rect& out) const {
    const DraftSettings& s = draft_.settings();
    if (id == kStart) {
        // The markers have fixed boxes raised above their points: a start at {2, 1} has its centre
        // at {2, 1.9} and gives {1.1, 1, 1.8, 1.8}.
        out = Around(s.start + Vector2{0, 0.9f}, {1.8f, 1.8f});
        return true;
    }
    if (id == kEnd) {
        out = Around(s.end + Vector2{0, 0.6f}, {2.2f, 1.4f});
        return true;
    }
    const DraftPiece* piece = draft_.Find(id);
    if (!piece) return false;
    bool any = false;
    if (GameObject* go = PieceObject(id))
        for (Renderer* r : go->GetComponentsInChildren<Renderer>(false)) {
            Rect b;
            // A part 40 units or more in width or height is left out, or its box would swallow the
            // piece's and catch presses far from it.
            if (r->WorldBounds(b) && b.width < 40 && b.height < 40) Unite(out, b, any);
        }
    // A piece with no usable part on the stage still gets a small box at its draft position, so it
    // can be selected and deleted.
    if (!any) out = Around(piece->position, {0.8f, 0.8f});
    return true;
}

// Gives a piece's id, kStart, kEnd, or 0 for empty ground. A marker is hit within 0.8 units of its
// box's centre, a piece anywhere in its box.
int EditorScreen::PieceAt(Vector2 world) const {
    const DraftSettings& s = draft_.settings();
    // The stage's markers first: the house and the rescue point stand over their ledges.
    if ((world - (s.start + Vector2{0, 0.9f})).magnitude() < 0.8f) return kStart;
    if ((world - (s.end + Vector2{0, 0.6f})).magnitude() < 0.8f) return kEnd;
    const std::vector<DraftPiece>& pieces = draft_.pieces();
    // The piece drawn last is on top.
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
        Rect b;
        if (PieceBounds(it->id, b) && b.Contains(world)) return it->id;
    }
    return 0;
}

// The boxes a moved piece may line up with. The two markers are not among them, and for a marker
// being moved the list holds the pieces alone.
std::vector<Rect> EditorScreen::OthersThan(int id) const {
    std::vector<Rect> out;
    for (const DraftPiece& p : draft_.pieces()) {
        Rect b;
        if (p.id != id && PieceBounds(p.id, b)) out.push_back(b);
    }
    return out;
}

// Lays a panel child over a world box, whatever the panel's own scale and position.
void EditorScreen::PlaceOver(GameObject* ui, const Rect& world) const {
    if (!ui || !panel) return;
    auto* rt = ui->GetComponent<RectTransform>();
    auto* parent = panel->GetComponent<RectTransform>();
    if (!rt || !parent) return;
    Transform* pt = panel->transform();
    float z = pt->position().z;
    // Two opposite corners are turned into the panel's local space, at the panel's own depth so
    // that they lie in its plane.
    Vector3 a = pt->InverseTransformPoint({world.x, world.y, z});
    Vector3 b = pt->InverseTransformPoint({world.x + world.width, world.y + world.height, z});
    Vector2 c = parent->rect().center();
    rt->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    // With both anchors at the centre, the position counts from the middle of the panel's rect, so
    // that middle is taken off. Local corners {100, 50} and {300, 150} with a middle of {0, 0}
    // give position {200, 100} and size {200, 100}.
    rt->setAnchoredPosition({(a.x + b.x) / 2 - c.x, (a.y + b.y) / 2 - c.y});
    rt->setSizeDelta({std::fabs(b.x - a.x), std::fabs(b.y - a.y)});
}

// ---- What the screen shows.

void EditorScreen::ShowState() {
    // Draws the whole panel from the draft and the last check without changing either, so it can
    // be called at any time, as after a mere change of selection.
    const DraftSettings& s = draft_.settings();
    // Warnings do not count here: a level that has only warnings can still be played, saved and
    // shared.
    const bool sound = check_.errors.empty() && fileProblem_.empty();
    Interactable(undoButton.get(), draft_.CanUndo());
    Interactable(redoButton.get(), draft_.CanRedo());
    Interactable(playButton.get(), sound);
    Interactable(saveButton.get(), sound);
    // Won, it is shared at once; not won, the solver looks for a win first.
    Interactable(exportButton.get(), sound && !solving_.valid());
    if (tools) {
        tools->SetActive(selected_ != 0);
        // Only what the selection allows: the stage's markers only move; a piece scales when its
        // prefab allows it (sliced pieces widen and narrow instead).
        const DraftPiece* piece = selected_ > 0 ? draft_.Find(selected_) : nullptr;
        const PalettePiece* kind = piece ? LevelFile::FindPiece(piece->prefab) : nullptr;
        const bool scales = kind && (kind->scalable || kind->sized);
        for (const char* name : {"RotateButton", "MirrorButton", "DeleteButton"})
            if (GameObject* b = tools->FindChild(name)) b->SetActive(piece != nullptr);
        for (const char* name : {"SmallerButton", "BiggerButton"})
            if (GameObject* b = tools->FindChild(name)) b->SetActive(scales);
    }
    Rect box;
    if (selection) {
        bool shown = selected_ != 0 && PieceBounds(selected_, box);
        // The frame stands 0.1 units clear on each side: a box {1, 1, 2, 1} is framed as {0.9,
        // 0.9, 2.2, 1.2}.
        selection->SetActive(shown);
        if (shown)
            PlaceOver(selection.get(), {box.x - 0.1f, box.y - 0.1f, box.width + 0.2f, box.height + 0.2f});
    }
    if (familyText) LanguageComponent::Show(familyText.get(), {FamilyKey(s.family), FamilyEnglish(s.family)});
    if (peopleText) LanguageComponent::Show(peopleText.get(), std::to_string(s.people));
    if (oneStarText) LanguageComponent::Show(oneStarText.get(), std::to_string(s.oneStar));
    if (threeStarsText) LanguageComponent::Show(threeStarsText.get(), std::to_string(s.threeStars));
    // A normal level has neither a time nor a rope limit to set. The other two families share this
    // row, with label and value chosen by family.
    if (limitRow) limitRow->SetActive(s.family != GameMode::Normal);
    if (limitLabel)
        LanguageComponent::Show(limitLabel.get(), s.family == GameMode::Time
                                                      ? TextKey{"editor_time", "TIME (SECONDS)"}
                                                      : TextKey{"editor_rope", "ROPE LENGTH"});
    if (limitText)
        LanguageComponent::Show(
            limitText.get(),
            std::to_string(static_cast<int>(std::lround(s.family == GameMode::Time ? s.time : s.rope))));
    // A field being typed in keeps its text; writing the draft's title over it would lose what is
    // not yet taken in.
    if (titleField && !titleField->isFocused()) titleField->text = s.title;
    if (authorField && !authorField->isFocused()) authorField->text = s.author;
    ShowPalette();
    ShowProblem();
}

void EditorScreen::ShowPalette() {
    const std::vector<std::string>& groups = Groups();
    if (group_ >= groups.size()) group_ = 0;
    const std::string& g = groups[group_];
    if (groupText) LanguageComponent::Show(groupText.get(), {"editor_group_" + g, GroupEnglish(g)});
    std::vector<const PalettePiece*> pieces = PiecesOf(g);
    for (size_t i = 0; i < slots.size(); ++i) {
        GameObject* slot = slots[i].get();
        if (!slot) continue;
        // A group with fewer pieces than there are slots hides the slots left over.
        slot->SetActive(i < pieces.size());
        if (i >= pieces.size()) continue;
        GameObject* icon = slot->FindChild("Icon");
        Image* img = icon ? icon->GetComponent<Image>() : nullptr;
        if (!img) continue;
        // The slots are reused from group to group, so without this a prefab with no sprite would
        // show the last group's icon.
        img->sprite = nullptr;
        // The icon is the first sprite found in the piece's prefab, so a piece of several parts is
        // shown by one of them.
        if (GameObject* templ = Prefabs::Get(pieces[i]->prefab))
            for (SpriteRenderer* sr : templ->GetComponentsInChildren<SpriteRenderer>(true))
                if (sr->sprite) {
                    img->sprite = sr->sprite;
                    break;
                }
        img->preserveAspect = true;
    }
}

// An empty name means that the slot holds no piece, which is how PointerDown knows there is
// nothing to carry.
std::string EditorScreen::SlotPrefab(int i) const {
    std::vector<const PalettePiece*> pieces = PiecesOf(group());
    return i >= 0 && static_cast<size_t>(i) < pieces.size() ? pieces[static_cast<size_t>(i)]->prefab : "";
}

// Holds the index in range without changing it, and needs at least one group. The reference stays
// good, as the group list is built once and kept.
const std::string& EditorScreen::group() const {
    return Groups()[std::min(group_, Groups().size() - 1)];
}

void EditorScreen::ShowProblem() {
    // The first error; else the first warning (a piece under the buttons), which does not stop
    // saving.
    std::string what = !fileProblem_.empty()      ? fileProblem_
                       : !check_.errors.empty()   ? check_.errors.front()
                       : !check_.warnings.empty() ? check_.warnings.front()
                                                  : "";
    // With nothing to report, the frame and note of an earlier problem are hidden and the rest is
    // skipped.
    bool shown = !what.empty() && panel;
    if (problem) problem->SetActive(shown);
    if (problemNote) problemNote->SetActive(shown);
    if (!shown) return;
    // The piece the problem names ("... Piece12 ..."), if any.
    int at = 0;
    for (size_t p = what.find("Piece"); p != std::string::npos; p = what.find("Piece", p + 1)) {
        // The number starts right after the five letters of "Piece" and ends at the first
        // character that is no digit, so "Piece12 is" gives 12. A "Piece" with no number after it
        // is passed over and the search goes on.
        const char* digits = what.data() + p + 5;
        int n = 0;
        auto [end, ec] = std::from_chars(digits, what.data() + what.size(), n);
        if (ec == std::errc() && end != digits) {
            at = n;
            break;
        }
    }
    // The player's wording is chosen by phrases in the checker's message, and the first match
    // wins. A message reworded there without a change here falls back to this general text.
    TextKey say{"editor_problem_other", "THIS LEVEL CANNOT BE PLAYED"};
    if (what.find("under the top bar") != std::string::npos ||
        what.find("under the bottom") != std::string::npos)
        say = {"editor_problem_buttons", "KEEP IT CLEAR OF THE BUTTONS"};
    else if (what.find("target board") != std::string::npos)
        say = {"editor_problem_board", "IT HIDES THE TARGET BOARD"};
    else if (what.find("cannot reach") != std::string::npos) {
        say = {"editor_problem_rope", "THE ROPE CANNOT REACH THE RESCUE POINT"};
        // These problems belong to the stage and not to a piece, so the marker takes the place of
        // whatever number was found above.
        at = kEnd;
    } else if (what.find("holder") != std::string::npos || what.find("exceeds") != std::string::npos) {
        say = {"editor_problem_people", "THE HOUSE CANNOT HOLD SO MANY PEOPLE"};
        at = kStart;
    } else if (what.find("below totalManRequire") != std::string::npos) {
        say = {"editor_problem_stars", "THREE STARS MUST ASK FOR AT LEAST ONE STAR'S PEOPLE"};
        at = kStart;
    }
    // With no piece named, or one the draft does not know, the frame goes around the middle of the
    // stage.
    Rect box = Around({0, 0}, {1, 1});
    if (at != 0) PieceBounds(at, box);
    PlaceOver(problem.get(), {box.x - 0.15f, box.y - 0.15f, box.width + 0.3f, box.height + 0.3f});
    // The note beside it: below the piece when it stands high, else above; kept in the frame.
    const float noteW = 6.4f, noteH = 1.3f;
    // World y grows upwards. For a box at y 4 and 1 high, the note's centre would be 5.95 and its
    // top 6.6, past 5.8, so it goes below at 3.05.
    float y = box.y + box.height + 0.3f + noteH / 2;
    if (y + noteH / 2 > 5.8f) y = box.y - 0.3f - noteH / 2;
    // Keeps the whole note between x -5 and 5, so its centre stays within -1.8 and 1.8: a piece at
    // x 4 has its note at 1.8.
    float x = std::clamp(box.x + box.width / 2, -5.0f + noteW / 2, 5.0f - noteW / 2);
    PlaceOver(problemNote.get(), Around({x, y}, {noteW, noteH}));
    if (GameObject* t = problemNote->FindChild("Text")) LanguageComponent::Show(t->GetComponent<Text>(), say);
    Log::Info("EDITOR: ", check_.errors.empty() && fileProblem_.empty() ? "warning: " : "problem: ", what);
}

void EditorScreen::Status(const std::string& key, const std::string& english, std::vector<std::string> args) {
    // The arguments fill the numbered places in the text, as a title does for {0} in "EDITING
    // {0}".
    if (statusText) LanguageComponent::Show(statusText.get(), {key, english, std::move(args)});
}

// ---- Edits.

void EditorScreen::Edited(bool changed) {
    // The draft's edits report whether they changed something. When they did not, no file is
    // written and the stage is not set up again.
    if (changed) Rebuild();
}

// The result lets PointerUp see that no rebuild took place, so that it can do one itself.
bool EditorScreen::SetSettings(const DraftSettings& s) {
    bool changed = draft_.Set(s);
    Edited(changed);
    return changed;
}

void EditorScreen::Undo() {
    Edited(draft_.Undo());
}

void EditorScreen::Redo() {
    Edited(draft_.Redo());
}

void EditorScreen::RotateSelected() {
    // The test on the id comes first, so with a marker or nothing selected the draft is not asked.
    // Left Shift turns the other way.
    Edited(selected_ > 0 && draft_.Rotate(selected_, Input::GetKey(KeyCode::LeftShift) ? -kTurn : kTurn));
}

void EditorScreen::MirrorSelected() {
    Edited(selected_ > 0 && draft_.Mirror(selected_));
}

void EditorScreen::DeleteSelected() {
    bool done = selected_ > 0 && draft_.Delete(selected_);
    // Only a delete that took place drops the selection, and it does so before Rebuild draws the
    // frame and tools.
    if (done) selected_ = 0;
    Edited(done);
}

void EditorScreen::Bigger() {
    ScaleSelected(true);
}

void EditorScreen::Smaller() {
    ScaleSelected(false);
}

// A sliced piece grows or shrinks in width; any other piece by its scale.
void EditorScreen::ScaleSelected(bool grow) {
    const DraftPiece* p = selected_ > 0 ? draft_.Find(selected_) : nullptr;
    const PalettePiece* kind = p ? LevelFile::FindPiece(p->prefab) : nullptr;
    // Stops here for a marker, for no selection and for a prefab the palette does not list.
    if (!kind) return;
    if (kind->sized) {
        Vector2 size = p->size;
        Rect b;
        // A sliced piece without a width of its own in the draft starts from the size it has on
        // the stage; scaling a width of 0 would leave it at 0.
        if (size.x <= 0 && PieceBounds(p->id, b)) size = {b.width, b.height};
        // Only the width is scaled and the height is passed on as it is. Smaller divides by the
        // same step that Bigger multiplies by, so one takes back the other.
        Edited(draft_.Resize(p->id, {grow ? size.x * kScaleStep : size.x / kScaleStep, size.y}));
        return;
    }
    Edited(draft_.Scale(p->id, grow ? kScaleStep : 1 / kScaleStep));
}

// Shifts the selection by a fixed amount without lining it up with other pieces' edges. A marker's
// position is a setting, so it goes through SetSettings; a piece moves in the draft.
void EditorScreen::Nudge(Vector2 by) {
    if (selected_ == kStart || selected_ == kEnd) {
        DraftSettings s = draft_.settings();
        (selected_ == kStart ? s.start : s.end) += by;
        SetSettings(s);
        return;
    }
    const DraftPiece* p = selected_ > 0 ? draft_.Find(selected_) : nullptr;
    if (p) Edited(draft_.Move(p->id, p->position + by));
}

void EditorScreen::PrevGroup() {
    // The index is unsigned, so the size is added before 1 is taken off: with 5 groups, going back
    // from 0 gives (0 + 5 - 1) % 5 = 4.
    group_ = (group_ + Groups().size() - 1) % Groups().size();
    // Browsing the palette leaves the level alone, so only the palette is drawn again.
    ShowPalette();
}

void EditorScreen::NextGroup() {
    group_ = (group_ + 1) % Groups().size();
    ShowPalette();
}

void EditorScreen::OpenSettings() {
    if (settingsPanel) settingsPanel->SetActive(true);
    // Fills the rows and text fields just shown with the draft's present values.
    ShowState();
}

void EditorScreen::CloseSettings() {
    // Typing ends before the panel goes. A hidden field that kept the focus would make Update hold
    // back the editor's keys.
    if (titleField && titleField->isFocused()) titleField->DeactivateInputField();
    if (authorField && authorField->isFocused()) authorField->DeactivateInputField();
    if (settingsPanel) settingsPanel->SetActive(false);
}

void EditorScreen::CycleFamily() {
    DraftSettings s = draft_.settings();
    // Goes round from normal to time to short rope and back to normal. The time and the rope
    // length are separate settings, so each keeps its value while another family is chosen.
    s.family = s.family == GameMode::Normal ? GameMode::Time
               : s.family == GameMode::Time ? GameMode::Limit
                                            : GameMode::Normal;
    SetSettings(s);
}

// The size of `what` picks the setting and its sign the direction: 2 raises the one-star count and
// -2 lowers it. The limits below keep 1 <= oneStar <= threeStars <= people <= 20, given settings
// that start out that way.
void EditorScreen::Adjust(int what) {
    DraftSettings s = draft_.settings();
    const int step = what < 0 ? -1 : 1;
    switch (std::abs(what)) {
        case 1:
            s.people = std::clamp(s.people + step, 1, 20);
            // The stars never ask for more people than there are.
            s.threeStars = std::min(s.threeStars, s.people);
            // Must follow the line above, whose new value it uses: with 5 people and both stars at
            // 5, one person less brings all three to 4.
            s.oneStar = std::min(s.oneStar, s.threeStars);
            break;
        case 2:
            // The two star counts bound each other, so this one stops at threeStars instead of
            // pushing it up, and threeStars in turn stops at oneStar.
            s.oneStar = std::clamp(s.oneStar + step, 1, s.threeStars);
            break;
        case 3:
            s.threeStars = std::clamp(s.threeStars + step, s.oneStar, s.people);
            break;
        case 4:
            // Time moves in steps of 5 seconds and not below 5, rope in steps of 1 and not below
            // 2; the upper ends are the level file's own limits.
            if (s.family == GameMode::Time)
                s.time = std::clamp(s.time + 5.0f * static_cast<float>(step), 5.0f,
                                    static_cast<float>(LevelFile::kMaxTime));
            else
                s.rope = std::clamp(s.rope + static_cast<float>(step), 2.0f,
                                    static_cast<float>(LevelFile::kMaxRope));
            break;
        default:
            return;
    }
    SetSettings(s);
}

// ---- The pointer.

void EditorScreen::PointerDown(int slot, const PointerEvent& e) {
    Vector2 w{e.worldPosition.x, e.worldPosition.y};
    // Kept for the whole gesture: drags and the release measure their distance from here.
    pressWorld_ = w;
    if (slot >= 0) {
        carrying_ = !SlotPrefab(slot).empty();
        // The ghost only gets its picture now; PointerDrag shows it once the pointer has moved far
        // enough.
        if (ghost && carrying_) {
            if (Image* img = ghost->GetComponent<Image>()) {
                GameObject* icon = slots[static_cast<size_t>(slot)]->FindChild("Icon");
                Image* from = icon ? icon->GetComponent<Image>() : nullptr;
                img->sprite = from ? from->sprite : nullptr;
                img->preserveAspect = true;
            }
        }
        return;
    }
    // A press on empty ground gives 0, which clears the selection and starts no move.
    selected_ = PieceAt(w);
    moving_ = selected_ != 0;
    if (moving_) {
        // Measured once, at the press, because the piece's object moves with the pointer and later
        // measurements would move too.
        PieceBounds(selected_, movingBox_);
        // Where in the box it was gripped, so the piece does not jump to centre on the pointer.
        // Gripped at {3.2, 1.1} with its centre at {3, 1}, it keeps {0.2, 0.1}, and a release at
        // {5.2, 1.1} asks for a centre of {5, 1}.
        grab_ = w - movingBox_.center();
    }
    ShowState();
}

void EditorScreen::PointerDrag(int slot, const PointerEvent& e) {
    Vector2 w{e.worldPosition.x, e.worldPosition.y};
    if (slot >= 0) {
        if (!carrying_ || !ghost) return;
        // Within 0.3 units of the press it may still be a tap, so no ghost is shown.
        ghost->SetActive((w - pressWorld_).magnitude() > 0.3f);
        PlaceOver(ghost.get(), Around(w, {1.2f, 1.2f}));
        return;
    }
    if (!moving_) return;
    // The piece follows the pointer on screen; the draft takes it when the pointer lets go.
    Vector2 by = w - pressWorld_;
    // A marker has no piece object, so for it only the frame follows the pointer.
    if (GameObject* go = selected_ > 0 ? PieceObject(selected_) : nullptr) {
        const DraftPiece* p = draft_.Find(selected_);
        Vector3 at = go->transform()->position();
        // Counted from the draft's position, which stays put during the drag, so the distances of
        // successive events do not add up. The depth is kept, and with it the drawing order that
        // depends on it.
        go->transform()->setPosition({p->position.x + by.x, p->position.y + by.y, at.z});
    }
    if (selection)
        PlaceOver(selection.get(), {movingBox_.x + by.x - 0.1f, movingBox_.y + by.y - 0.1f,
                                    movingBox_.width + 0.2f, movingBox_.height + 0.2f});
}

void EditorScreen::PointerUp(int slot, const PointerEvent& e) {
    Vector2 w{e.worldPosition.x, e.worldPosition.y};
    const float reach = static_cast<float>(LevelFile::kMaxCoordinate);
    // A release far outside the level is brought back to the largest coordinate a level file
    // allows, for new pieces and moved ones alike.
    w = {std::clamp(w.x, -reach, reach), std::clamp(w.y, -reach, reach)};
    if (slot >= 0) {
        if (ghost) ghost->SetActive(false);
        if (!carrying_) return;
        carrying_ = false;
        std::string prefab = SlotPrefab(slot);
        // The event comes with the slot where the press began, so what lies under the pointer now
        // has to be looked up. Only the canvas, whose slot is negative, or the same slot again
        // takes the piece; anywhere else the carry ends with nothing placed.
        Input::Target over = Input::Pick(e.position);
        EditorPointer* onto = over.object ? over.object->GetComponent<EditorPointer>() : nullptr;
        Vector2 at;
        if (onto && onto->slot < 0)
            at = w;
        else if (over.object == slots[static_cast<size_t>(slot)].get())
            // A tap on the palette puts the piece in the middle of the level.
            at = {0, 0.4f};
        else
            return;
        if (SoundManager::Instance) SoundManager::Instance->ButtonSfx();
        // An id of 0 means that the draft did not take the piece; the selection then stays and
        // nothing is rebuilt.
        int id = draft_.Place(prefab, at);
        if (id) selected_ = id;
        Edited(id != 0);
        return;
    }
    if (!moving_) return;
    moving_ = false;
    // Less than 0.05 units is a click that only selects, so a slightly unsteady press does not
    // change the draft.
    if ((w - pressWorld_).magnitude() < 0.05f) {
        ShowState();
        return;
    }
    Vector2 centre = movingBox_.center();
    // Lining up works on the centre of the visible box, which need not be the piece's own
    // position. Only the shift is carried over: a centre going from {3, 1} to {4, 1} takes a piece
    // at {3, 0.5} to {4, 0.5}.
    Vector2 landed = EdgeSnap::Place(movingBox_, centre, w - grab_, OthersThan(selected_), LevelDraft::kGrid);
    Vector2 by = landed - centre;
    if (selected_ == kStart || selected_ == kEnd) {
        DraftSettings s = draft_.settings();
        Vector2& marker = selected_ == kStart ? s.start : s.end;
        // A marker is put back on the grid after lining up, so unlike a piece it does not keep an
        // edge position between grid steps.
        marker = LevelDraft::Snap(marker + by);
        // When the marker ends where it began, SetSettings does no rebuild, and the dragged frame
        // still has to return to it.
        if (!SetSettings(s)) Rebuild();
        return;
    }
    const DraftPiece* p = draft_.Find(selected_);
    // If the draft refuses the move, the object still stands where the pointer left it; setting
    // the level up again puts it back.
    if (!p || !draft_.Move(p->id, p->position + by, 0)) {
        Rebuild();
        return;
    }
    Rebuild();
}

// ---- Keys.

void EditorScreen::Update() {
    // Asked with no waiting, so the frame is not held up, and only when the future is valid, as
    // waiting on an invalid one is undefined. It stands before the early returns below, so an
    // answer is also taken during a play-test.
    if (solving_.valid() && solving_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        TakeSolverAnswer();
    if (playing_) {
        GameController* game = GameController::instance;
        // A result above 0 is a win. Ending the recorder below makes recording() false, so the
        // same win is not taken again on the next frame.
        if (game && game->isLevelDone && game->lastResult() > 0 && recorder_.recording()) {
            solution_ = recorder_.Solution();
            // The level as it was when the test began, so the solution is tied to what was really
            // played.
            wonLevel_ = testedLevel_;
            recorder_.End();
        }
        // A retry sets the level up afresh (each set-up makes a new, numbered copy of its map):
        // the record starts again with it. (A finished level lets its copy go: no new start.)
        LevelGenerator* gen = LevelGenerator::Instance;
        LevelMap* map = gen ? gen->selectedLevelMap.get() : nullptr;
        std::string copy = map && map->content ? map->content->name() : "";
        // A name not seen before means a fresh set-up, the first one included, since PlayTest
        // clears playedCopy_.
        if (!copy.empty() && copy != playedCopy_) {
            playedCopy_ = copy;
            recorder_.Begin();
        }
        recorder_.Frame();
        // During a play-test the editor's shortcuts are off, as the keys belong to the game.
        return;
    }
    if (!panel || !panel->activeInHierarchy()) return;
    // While a title or name is being typed, Delete, R, M and the arrows are text keys and must not
    // touch the level.
    if ((titleField && titleField->isFocused()) || (authorField && authorField->isFocused())) return;
    const bool ctrl = Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl);
    const bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
    // Ctrl+Shift+Z and Ctrl+Y both redo.
    if (ctrl && Input::GetKeyDown(KeyCode::Z)) shift ? Redo() : Undo();
    if (ctrl && Input::GetKeyDown(KeyCode::Y)) Redo();
    // Keeps a Ctrl combination from also counting as a plain key, so Ctrl+R does not turn the
    // piece.
    if (ctrl) return;
    if (Input::GetKeyDown(KeyCode::Delete)) DeleteSelected();
    if (Input::GetKeyDown(KeyCode::R)) RotateSelected();
    if (Input::GetKeyDown(KeyCode::M)) MirrorSelected();
    const float g = LevelDraft::kGrid;
    if (Input::GetKeyDown(KeyCode::LeftArrow)) Nudge({-g, 0});
    if (Input::GetKeyDown(KeyCode::RightArrow)) Nudge({g, 0});
    if (Input::GetKeyDown(KeyCode::UpArrow)) Nudge({0, g});
    if (Input::GetKeyDown(KeyCode::DownArrow)) Nudge({0, -g});
}

// ---- Play-test, save and share.

Json EditorScreen::Solution() const {
    // The win counts only while the draft makes exactly the level that was won. A change takes it
    // away, and undoing that change brings it back, since the stored solution is not erased. An
    // empty array means not won.
    if (solution_.empty() || wonLevel_.is_null()) return Json::array();
    return draft_.ToFile().level == wonLevel_ ? solution_ : Json::array();
}

Json EditorScreen::SavedSolution() const {
    // For the working file and for Save. WriteShared takes Solution itself, so the waiting play
    // does not get into a shared level.
    Json won = Solution();
    // A level not won yet keeps a play that only looks: it is stored, but not shared.
    return won.empty() ? Json::array({{{"wait", 0.5}}}) : won;
}

void EditorScreen::PlayTest() {
    // Tested here again, since the action can be called by a way other than the greyed button.
    if (!check_.errors.empty() || !fileProblem_.empty() || !Controller::Instance) {
        Status("editor_fix_first", "FIX THE PROBLEM FIRST");
        return;
    }
    if (SoundManager::Instance) SoundManager::Instance->ButtonSfx();
    const DraftSettings& s = draft_.settings();
    LevelDataRef record = LevelData::Make(1, s.family);
    record->custom = LevelData::kPlayTest;
    // The file the last Rebuild wrote and checked, so the test plays exactly what is on the stage.
    record->file = draftPath_;
    record->title = s.title;
    // Goes through the instance when the player leaves, so it does nothing if the editor has gone
    // by then.
    record->leave = [] {
        if (instance) instance->BackFromPlay();
    };
    testedLevel_ = draft_.ToFile().level;
    playing_ = true;
    // Forgets the copy of an earlier test, so that Update sees the first map as new and begins
    // recording.
    playedCopy_.clear();
    CloseSettings();
    if (panel) panel->SetActive(false);
    ScreenStack::Close(this);
    // Rebuild left the time stopped, and the test could not run without this.
    Time::setTimeScale(1);
    Controller::Instance->StartRecord(record, screen::home);
}

void EditorScreen::BackFromPlay() {
    // Cleared first, so that Update goes back to the editor's keys. Open then rebuilds the draft
    // on the stage with the time stopped.
    playing_ = false;
    recorder_.End();
    Open();
    if (Won())
        Status("editor_won", "WON! NOW YOU CAN SHARE IT");
    else
        Status("editor_not_won", "NOT WON YET: WIN IT TO SHARE IT");
}

void EditorScreen::Save() {
    if (!check_.errors.empty() || !fileProblem_.empty()) {
        Status("editor_fix_first", "FIX THE PROBLEM FIRST");
        return;
    }
    LevelFile file = draft_.ToFile(SavedSolution());
    std::string id, why;
    // The older version is removed only after this has succeeded, so a failed save leaves the
    // stored level in place.
    if (!MyLevels::Store(file, id, why)) {
        Status("editor_save_failed", "COULD NOT SAVE THE LEVEL");
        Log::Warning("EDITOR: saving failed: ", why);
        return;
    }
    MyLevels::MarkMade(id);
    // The level saved again after changes takes its old place's turn: the old version goes.
    if (!savedId_.empty() && savedId_ != id) MyLevels::Remove(savedId_);
    savedId_ = id;
    if (SoundManager::Instance) SoundManager::Instance->ButtonSfx();
    Status("editor_saved", "SAVED IN MY LEVELS");
}

void EditorScreen::Export() {
    if (!check_.errors.empty() || !fileProblem_.empty()) {
        Status("editor_fix_first", "FIX THE PROBLEM FIRST");
        return;
    }
    // Without a win nothing is written yet: TakeSolverAnswer calls WriteShared later if the solver
    // finds one.
    if (!Won()) {
        // Not won by the author: the solver may find a win, and the level is shared with it.
        Solve();
        return;
    }
    WriteShared();
}

void EditorScreen::WriteShared() {
    Save();
    // Empty means that this draft has no stored level, so the save above failed and has already
    // told the player.
    if (savedId_.empty()) return;
    std::string why;
    if (!MyLevels::Export(draft_.ToFile(Solution()), exported_, why)) {
        Status("editor_save_failed", "COULD NOT SAVE THE LEVEL");
        Log::Warning("EDITOR: sharing failed: ", why);
        return;
    }
    // Only the file's name is shown; the full path stays in exported_.
    Status("editor_shared", "LEVEL FILE READY: {0}", {std::filesystem::path(exported_).filename().string()});
}

void EditorScreen::Solve() {
    // One search at a time. Assigning over a future from std::async also waits for its task, which
    // would freeze the editor until the first search ended.
    if (solving_.valid()) return;
    std::error_code ec;
    // The game's executable runs the solver: this one, or the game beside a tool built with it.
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && self.filename() != "zipline") self = self.parent_path() / "zipline";
    // Without an executable to run, the player is asked to win the level in person.
    if (ec || !std::filesystem::is_regular_file(self)) {
        Status("editor_win_first", "WIN IT IN A PLAY-TEST TO SHARE IT");
        return;
    }
    // The solver reads the level as level 1 of its family from a folder of its own.
    const GameMode family = draft_.settings().family;
    const std::filesystem::path dir = std::filesystem::path(MyLevels::Dir()) / "solving";
    const std::filesystem::path asset = dir / (LevelAssetName(family, 1) + ".json");
    std::filesystem::create_directories(asset.parent_path(), ec);
    // A copy of what the solver is given, because the draft can be edited while it works; the win
    // is later tied to this copy.
    solvedLevel_ = draft_.ToFile().level;
    {
        std::ofstream out(asset, std::ios::binary | std::ios::trunc);
        out << solvedLevel_.dump(1) << "\n";
    }
    const std::string answer = (dir / "answer.json").string();
    // An answer from an earlier search must not be read as this one's.
    std::filesystem::remove(answer, ec);
    // Makes one shell word of a path that may hold spaces or quotes. A quote inside closes the
    // string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
    auto quote = [](const std::string& s) {
        std::string q = "'";
        for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return q + "'";
    };
    const std::string cmd = quote(self.string()) + " --headless --assets " + quote(Paths::AssetsDir()) +
                            " --solve " + GameModeName(family) + " 1 --levels " + quote(dir.string()) +
                            " --budget " + std::to_string(kSolveBudget) + " --workers 2 --seed 1 --out " +
                            quote(answer) + " > /dev/null 2>&1";
    Status("editor_solving", "LOOKING FOR A WIN...");
    Log::Info("EDITOR: asking the solver for a win of \"", draft_.settings().title, "\"");
    // Both strings are captured by copy, as they are gone when Solve returns. The task touches no
    // member of the screen, so it needs no lock; the result reaches the main thread through the
    // future.
    solving_ = std::async(std::launch::async, [cmd, answer]() -> Json {
        // Exit 0 only when the play found wins the level.
        if (std::system(cmd.c_str()) != 0) return Json();
        std::ifstream in(answer);
        // Parsing with exceptions off turns a missing or broken answer into a value that is no
        // object, and the test below rejects it. The null returned then reads as no win.
        Json script = Json::parse(in, nullptr, false);
        if (!script.is_object() || !script.contains("actions") || !script["actions"].is_array())
            return Json();
        // The level file holds what comes after the start.
        Json actions = Json::array();
        for (const Json& a : script["actions"])
            if (!a.contains("start")) actions.push_back(a);
        return actions;
    });
}

void EditorScreen::TakeSolverAnswer() {
    // Taking the result leaves solving_ invalid, so Update stops asking and Solve can start a new
    // search.
    Json actions = solving_.get();
    if (!actions.is_array() || actions.empty()) {
        Status("editor_solver_failed", "NO WIN FOUND: WIN IT IN A PLAY-TEST");
        Log::Info("EDITOR: the solver found no win");
        return;
    }
    Log::Info("EDITOR: the solver won the level");
    // Stored as a pair with the level it won, just as a won play-test is, so Won and Solution
    // treat both alike.
    solution_ = actions;
    wonLevel_ = solvedLevel_;
    ShowState();
    // Changed while the solver looked: the win is of an older level, and nothing is shared.
    if (!Won()) {
        Status("editor_not_won", "NOT WON YET: WIN IT TO SHARE IT");
        return;
    }
    WriteShared();
}

}  // namespace zr
