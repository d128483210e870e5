#pragma once
// The cloud-saving panel: describes the record found on the service (its date, levels and play
// time) or says there is none, saves the player's progress as a new record (a 4 s "Saving"
// animation while it goes), and retrieves the record into the local progress, keeping the best
// of both, then restarts the game. A save that cannot reach the service says so; nothing local
// changes then. Opened by the cloud-save controller once a load answers.

#include <optional>
#include <string>

#include "engine/scene/SingleInstance.h"
#include "engine/time/Coroutine.h"
#include "services/SaveData.h"

namespace zr {

class Text;
class GameObject;

class CloudSavingPanel : public SingleInstance<CloudSavingPanel> {
    ZR_COMPONENT(CloudSavingPanel)
public:
    ZR_INSTANCE_NAME(instance)
    static constexpr float kSavingSeconds = 4.0f;
    static constexpr float kDotSeconds = 0.1f;

    Ref<Text> description;
    Ref<GameObject> buttons;

    std::string currentId;
    // The stored document last received (text).
    std::string currentData;
    std::optional<zr::SaveData> gameData;

    void visit(FieldVisitor& v) override;

    // The panel registers itself when it enters the scene; Init is kept for callers that start it
    // by hand and does nothing more.
    void Init() {}
    // Shows the panel describing data (the stored document's text; empty: no record).
    void SetUp(const std::string& id, const std::string& userName, const std::string& data);
    // The save button.
    void SaveData();
    // The retrieve button: merges the loaded record into the progress and restarts.
    void RetrieveData();
    // Back to the description after the saving animation.
    void Reactive();
    void Active();
    void Deactive();
    void Close();

    // What the description shows for a stored document (nullopt: no readable record).
    static std::optional<zr::SaveData> ReadDocument(const std::string& document);

private:
    Coroutine Saving();
    void Describe();
    // The last save's answer: 0 none yet, -1 unreachable.
    int lastSaveStatus_ = 0;
    bool saving_ = false;
    // Saves started, so a late answer is matched to its own.
    int saves_ = 0;
};

}  // namespace zr
