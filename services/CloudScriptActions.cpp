// The script action that stands in for the settings panel's cloud button until that panel exists:
//   {"cloud_login": {"name": N, "password": P, "create": true}}
// signs up (or, without "create", in) with the cloud-save service at the "CloudServiceUrl"
// address, presses the cloud button and waits, in real time, for the cloud-saving panel to open
// with what the service answered. Fails after 10 s of real time, or when there is no controller.

#include <chrono>

#include "engine/scene/GameObject.h"
#include "engine/script/ScriptRunner.h"
#include "services/CloudAccount.h"
#include "services/CloudSaveController.h"
#include "services/CloudSavingPanel.h"

namespace zr {

namespace {

class CloudLoginStep : public ScriptStep {
public:
    CloudLoginStep(std::string name, std::string password, bool create)
        : name_(std::move(name)), password_(std::move(password)), create_(create) {}

    Status Tick(ScriptRunner& r) override {
        CloudSaveController* cloud = CloudSaveController::Find();
        if (!cloud || !cloud->account()) {
            r.Fail("FAILED: cloud_login: the scene has no cloud-save controller with our sign-in");
            return Status::Failed;
        }
        if (!started_) {
            started_ = true;
            deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            cloud->account()->SetCredentials(name_, password_, create_);
            cloud->LoginWithFB_CloudSave();
        }
        CloudSavingPanel* panel = CloudSavingPanel::Find();
        if (panel && panel->gameObject()->activeInHierarchy()) return Status::Done;
        if (std::chrono::steady_clock::now() > deadline_) {
            r.Fail(
                "FAILED: cloud_login: the cloud-saving panel did not open within 10 s (is the service at " +
                CloudSaveController::ServiceUrl.Get() + " running?)");
            return Status::Failed;
        }
        return Status::Running;
    }

private:
    std::string name_, password_;
    bool create_;
    bool started_ = false;
    std::chrono::steady_clock::time_point deadline_;
};

bool RegisterCloudScript() {
    ScriptRunner::RegisterAction(
        "cloud_login", [](const nlohmann::json& a, std::string& e) -> std::unique_ptr<ScriptStep> {
            if (!a.is_object() || !a.contains("name") || !a["name"].is_string() || !a.contains("password") ||
                !a["password"].is_string() || (a.contains("create") && !a["create"].is_boolean())) {
                e = "expected {\"name\": text, \"password\": text, \"create\": true|false}";
                return nullptr;
            }
            return std::make_unique<CloudLoginStep>(a["name"], a["password"], a.value("create", false));
        });
    return true;
}

const bool registered [[maybe_unused]] = RegisterCloudScript();

}  // namespace

}  // namespace zr
