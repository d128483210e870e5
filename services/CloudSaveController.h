#pragma once
// The cloud save's client: signs in, loads the player's record from the cloud-save service and
// shows it in the cloud-saving panel, and sends a new record. Every request waits at most 4 s and
// carries the session of the sign-in; its answer is read into a GameData (result codes below) and
// handed to the request's callback on the main thread. It also counts the play time the record
// carries. Started by the settings panel's cloud button, which calls LoginWithFB_CloudSave.

#include <memory>
#include <optional>
#include <string>

#include "engine/platform/HttpRequest.h"
#include "engine/scene/SingleInstance.h"
#include "engine/time/Coroutine.h"
#include "services/ISignIn.h"
#include "services/PrefKeys.h"

namespace zr {

class CloudAccount;

class CloudSaveController : public SingleInstance<CloudSaveController> {
    ZR_COMPONENT(CloudSaveController)
public:
    ZR_INSTANCE_NAME(instance)
    // The service's address (a setting; the local service by default).
    static constexpr const TextPrefKey& ServiceUrl = PrefKeys::CloudServiceUrl;
    static constexpr float kTimeoutSeconds = 4.0f;
    static constexpr const char* kSaved = "Save data successfully!";

    // One request's answer. 200 without "message": data = the "data" member as text ("" when
    // missing or unreadable), message "OK", code 1. 200 with "message": message, code -1.
    // 404: message "NO SAVE", code 1. Anything else: code -1. result is the raw body.
    struct GameData {
        std::string result;
        std::optional<std::string> data;
        std::optional<std::string> message;
        int code = -1;
        // The HTTP status; 0 when the service could not be reached.
        int status = 0;
    };
    using Callback = std::function<void(const GameData&)>;
    static GameData ReadAnswer(int status, const std::string& body);

    void Awake() override;
    void Update() override;

    // The cloud button: logs in, asks who it is, and loads that user's record into the panel.
    void LoginWithFB_CloudSave();
    // Loads id's record and sets up the panel when it answers with code 1.
    void RequestJsonDataFromServer(const std::string& id);
    // Sends a save body built by SaveBody.
    void SendJsonDataToServer(const std::string& id, const std::string& data, Callback callback);
    void GetDataFromServer(const std::string& id, Callback callback);
    void SetDataToServer(const std::string& id, const std::string& data, Callback callback);
    // The save body: {"game_id", "user_id", "data": record as text}.
    static std::string SaveBody(const std::string& userId, const std::string& recordJson);
    // Reloads the game from its first scene (after a restore).
    void Restart();

    // The package identifier: the game id of every record.
    static std::string GameId();
    ISignIn& signIn() { return *signIn_; }
    // Our service's sign-in, or null when another provider was set.
    CloudAccount* account() const { return account_.get(); }
    // Replaces the sign-in provider (a platform's social-network adapter).
    void SetSignIn(std::shared_ptr<ISignIn> provider);

private:
    Coroutine CreateRequest(std::string url, std::string id, std::string data, Callback callback,
                            HttpRequest::Method method);
    std::shared_ptr<CloudAccount> account_;
    std::shared_ptr<ISignIn> signIn_;
    // Play time not yet counted as a whole minute.
    double playSeconds_ = 0;
};

}  // namespace zr
