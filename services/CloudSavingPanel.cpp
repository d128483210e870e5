/*
 * Shows the loaded cloud record and carries out the player's choice to save over it or merge it
 * into the local progress. SetUp parses the document and opens the panel; SaveData then starts a
 * timed animation and a request side by side. Either may finish first, so they meet in
 * lastSaveStatus_ and saving_, and Reactive turns the result into what the player sees.
 * RetrieveData goes through CloudMerge and restarts the game.
 */
#include "services/CloudSavingPanel.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/time/WallClock.h"
#include "engine/ui/Text.h"
#include "services/CloudMerge.h"
#include "services/CloudSaveController.h"
#include "services/LanguageComponent.h"
#include "services/ScreenStack.h"

namespace zr {

void CloudSavingPanel::visit(FieldVisitor& v) {
    Component::visit(v);
    v.field("description", description);
    v.field("buttons", buttons);
    v.op("SaveData", this, &CloudSavingPanel::SaveData);
    v.op("RetrieveData", this, &CloudSavingPanel::RetrieveData);
    v.op("Close", this, &CloudSavingPanel::Close);
}

// Inside this class SaveData is the button's method, hence zr::SaveData for the record. An empty
// document passes silently and an unreadable one is logged; both yield nullopt, which Describe
// shows as no save.
std::optional<zr::SaveData> CloudSavingPanel::ReadDocument(const std::string& document) {
    if (document.empty()) return std::nullopt;
    nlohmann::json doc = zr::JsonText::Read(document);
    if (!doc.is_object() || !doc.contains("data") || !doc["data"].is_string()) {
        Log::Warning("CLOUD: the stored document has no readable record");
        return std::nullopt;
    }
    return zr::SaveData::Parse(doc["data"].get<std::string>());
}

void CloudSavingPanel::SetUp(const std::string& id, const std::string&, const std::string& data) {
    currentId = id;
    currentData = data;
    gameData = ReadDocument(currentData);
    // Cleared so that a failed save from an earlier opening does not show as offline here.
    lastSaveStatus_ = 0;
    saving_ = false;
    Describe();
    if (buttons) buttons->SetActive(true);
    Active();
}

void CloudSavingPanel::Describe() {
    if (!description) return;
    if (!gameData) {
        LanguageComponent::Show(description, {"cloud_no_save", "NO SAVE FOUND"});
        return;
    }
    const double minutes = gameData->Get(zr::SaveData::kPlayMinutes, 0);
    // Parse keeps only finite numbers; a negative or absurd one shows as 0.
    const long long whole = minutes >= 0 && minutes < 1e15 ? static_cast<long long>(minutes) : 0;
    LanguageComponent::Show(description,
                            {"cloud_description",
                             "Date: {0}-n-Total Level: {1}-n-Play time: {2} min",
                             {gameData->date, std::to_string(gameData->totalLevel), std::to_string(whole)}});
}

void CloudSavingPanel::SaveData() {
    CloudSaveController* cloud = CloudSaveController::Find();
    if (!cloud) return;
    // This one stamp goes into the record and, on success, into CloudSyncedAt. Restoring the same
    // record later is then a tie, and the device keeps its own coins.
    const double savedAt = static_cast<double>(WallClock::Now().unixMillis / 1000);
    zr::SaveData record = zr::SaveData::FromProgress(currentId, savedAt);
    if (buttons) buttons->SetActive(false);
    lastSaveStatus_ = 0;
    const int save = ++saves_;
    StartCoroutine(Saving());
    Ref<CloudSavingPanel> self(this);
    cloud->SendJsonDataToServer(
        currentId, CloudSaveController::SaveBody(currentId, record.ToJson()),
        [self, savedAt, save](const CloudSaveController::GameData& g) {
            // An answer to an earlier save that came in late says nothing of this one.
            if (!self || save != self->saves_) return;
            // Status 0 becomes -1 because 0 in this field already means no answer yet.
            self->lastSaveStatus_ = g.status == 0 ? -1 : g.status;
            // Out of reach only after the animation (a request may wait as long as it runs): the
            // panel says so now.
            if (g.status == 0 && !self->saving_) self->Reactive();
            // Another message, or none, leaves the panel open.
            if (g.message == CloudSaveController::kSaved) {
                // This device's progress is now the latest record.
                zr::SaveData::CloudSyncedAt.Set(std::to_string(static_cast<long long>(savedAt)));
                self->Close();
            }
        });
}

void CloudSavingPanel::RetrieveData() {
    if (!gameData) return;
    // The merged progress has to be stored before Restart reloads the first scene.
    CloudMerge::Restore(*gameData);
    Deactive();
    if (CloudSaveController* cloud = CloudSaveController::Find()) cloud->Restart();
}

Coroutine CloudSavingPanel::Saving() {
    static const char* const kDots[] = {"", ".", ".."};
    saving_ = true;
    // 4.0 / 0.1 gives 40 steps; rounding guards against a float quotient just under 40, which a
    // plain cast would cut to 39.
    const int steps = static_cast<int>(std::lround(kSavingSeconds / kDotSeconds));
    for (int i = 0; i < steps; ++i) {
        if (description) LanguageComponent::Show(description, {"cloud_saving", "Saving{0}", {kDots[i % 3]}});
        co_await WaitForSecondsRealtime{kDotSeconds};
    }
    // Cleared before Reactive: from here on, an unreachable result that comes in late calls
    // Reactive itself.
    saving_ = false;
    Reactive();
}

void CloudSavingPanel::Reactive() {
    if (lastSaveStatus_ == -1 && description) {
        LanguageComponent::Show(description, {"cloud_offline", "NO CONNECTION-n-Nothing was saved"});
    } else {
        // Also reached when no answer has come yet or the service refused; the record loaded
        // earlier is described again.
        gameData = ReadDocument(currentData);
        Describe();
    }
    if (buttons) buttons->SetActive(true);
}

void CloudSavingPanel::Active() {
    gameObject()->SetActive(true);
    ScreenStack::Open(this, screen::setting, [this] { Close(); });
}

void CloudSavingPanel::Deactive() {
    // The stack was given a callback that holds this panel's bare pointer, so the entry is closed
    // whenever the panel hides.
    ScreenStack::Close(this);
    gameObject()->SetActive(false);
}

void CloudSavingPanel::Close() {
    Deactive();
}

ZR_REGISTER_COMPONENT(CloudSavingPanel);

}  // namespace zr
