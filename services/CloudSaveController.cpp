/*
 * Runs the exchange with the cloud-save service, from the button press to the panel. Login, the
 * question of who the user is and the load follow one another through callbacks, and a failure at
 * one step ends the chain without setting up the panel. Loads and saves both go through the
 * CreateRequest coroutine, whose answer ReadAnswer turns into a GameData. Awake has to run before
 * a request, since it sets up the sign-in that supplies the session headers.
 */
#include "services/CloudSaveController.h"

#include <nlohmann/json.hpp>

#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/HttpClient.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "services/CloudAccount.h"
#include "services/CloudSavingPanel.h"
#include "services/SaveData.h"

namespace zr {

using nlohmann::json;

CloudSaveController::GameData CloudSaveController::ReadAnswer(int status, const std::string& body) {
    GameData g;
    g.result = body;
    g.status = status;
    if (status == 200) {
        json j = JsonText::Read(body);
        std::string d;
        if (j.is_object() && j.contains("data")) {
            const json& member = j["data"];
            if (member.is_string())
                d = member.get<std::string>();
            else if (member.is_object())
                d = member.dump();
        }
        // A 200 with a message keeps code -1, even for a successful save, so the panel compares
        // the text with kSaved and does not look at the code.
        if (j.is_object() && j.contains("message")) {
            g.message = j["message"].is_string() ? j["message"].get<std::string>() : j["message"].dump();
        } else if (!j.is_discarded()) {
            g.data = d;
            g.message = "OK";
            g.code = 1;
        }
    } else if (status == 404) {
        g.message = "NO SAVE";
        // Code 1 lets a player without a record still get the panel: RequestJsonDataFromServer
        // passes the absent data on as "".
        g.code = 1;
    }
    return g;
}

void CloudSaveController::Awake() {
    account_ = std::make_shared<CloudAccount>(ServiceUrl.Get());
    signIn_ = account_;
}

void CloudSaveController::SetSignIn(std::shared_ptr<ISignIn> provider) {
    if (!provider) return;
    signIn_ = std::move(provider);
    // From here account() returns null, which makes the cloud_login script action fail.
    account_.reset();
}

void CloudSaveController::Update() {
    playSeconds_ += Time::unscaledDeltaTime();
    if (playSeconds_ >= 60.0) {
        // Subtracting keeps the remainder: at 60.4 s one minute is counted and 0.4 s carried over.
        // After a 130 s frame the second minute is counted on the next frame.
        playSeconds_ -= 60.0;
        SaveData::PlayMinutes.Set(SaveData::PlayMinutes.Get() + 1);
    }
}

void CloudSaveController::LoginWithFB_CloudSave() {
    // The answers may come after this component is gone, so the callbacks hold a Ref and test it
    // first.
    Ref<CloudSaveController> self(this);
    signIn_->LogIn({"public_profile", "email"}, [self](bool loggedIn) {
        if (!self || !loggedIn || !self->signIn_->IsLoggedIn()) {
            Log::Info("CLOUD: not logged in; nothing to show");
            return;
        }
        self->signIn_->Me([self](bool ok, const std::string& id, const std::string& name) {
            if (!self || !ok) return;
            if (!name.empty()) Log::Info("CLOUD: logged in as ", name);
            self->RequestJsonDataFromServer(id);
        });
    });
}

void CloudSaveController::RequestJsonDataFromServer(const std::string& id) {
    GetDataFromServer(id, [id](const GameData& g) {
        if (g.code != 1) return;
        if (CloudSavingPanel* panel = CloudSavingPanel::Find()) panel->SetUp(id, "", g.data.value_or(""));
    });
}

void CloudSaveController::SendJsonDataToServer(const std::string& id, const std::string& data,
                                               Callback callback) {
    SetDataToServer(id, data, std::move(callback));
}

void CloudSaveController::GetDataFromServer(const std::string& id, Callback callback) {
    StartCoroutine(CreateRequest(ServiceUrl.Get() + "/datas/user/" + id + "/game/" + GameId(), id, "",
                                 std::move(callback), HttpRequest::Method::Get));
}

void CloudSaveController::SetDataToServer(const std::string& id, const std::string& data, Callback callback) {
    StartCoroutine(
        CreateRequest(ServiceUrl.Get() + "/datas", id, data, std::move(callback), HttpRequest::Method::Post));
}

std::string CloudSaveController::SaveBody(const std::string& userId, const std::string& recordJson) {
    nlohmann::ordered_json body;
    body["game_id"] = GameId();
    body["user_id"] = userId;
    // The record goes in as a string, not as nested JSON, because the panel's ReadDocument accepts
    // this member only as text.
    body["data"] = recordJson;
    return body.dump();
}

// Parameters are taken by value because the coroutine can outlive the call that started it, and
// references could dangle across the co_await.
Coroutine CloudSaveController::CreateRequest(std::string url, std::string, std::string data,
                                             Callback callback, HttpRequest::Method method) {
    std::shared_ptr<HttpRequest> req =
        method == HttpRequest::Method::Get
            ? HttpClient::Get(url, kTimeoutSeconds, {}, signIn_->SessionHeaders())
            : HttpClient::Post(url, data, "application/json", kTimeoutSeconds, {}, signIn_->SessionHeaders());
    co_await req->Wait();
    const GameData g = ReadAnswer(req->responseCode(), req->text());
    // A 401 is only logged here; the callback still gets it, with code -1.
    if (req->responseCode() == 401) Log::Info("CLOUD: the service asks to sign in again");
    if (callback) callback(g);
}

void CloudSaveController::Restart() {
    Log::Info("CLOUD: restarting with the restored progress");
    if (SceneManager::SceneCount() > 0) SceneManager::LoadScene(0);
}

std::string CloudSaveController::GameId() {
    return Application::identifier();
}

ZR_REGISTER_COMPONENT(CloudSaveController);

}  // namespace zr
