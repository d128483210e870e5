// The session file is written beside itself and renamed into place, created with owner-only
// permissions before anything is written, so neither a crash nor another user of the machine
// ever sees a token.

#include "services/CloudAccount.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Paths.h"

namespace zr {

namespace {

using nlohmann::json;

int64_t UnixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The service's reason from an error answer, or what the client saw.
std::string Reason(const HttpRequest& r) {
    if (r.responseCode() == 0) return r.error().empty() ? "no answer" : r.error();
    json body = JsonText::Read(r.text());
    if (body.is_object() && body.contains("error") && body["error"].is_string()) return body["error"];
    return "answered " + std::to_string(r.responseCode());
}

}  // namespace

CloudAccount::CloudAccount(std::string baseUrl) : baseUrl_(std::move(baseUrl)) {
    while (!baseUrl_.empty() && baseUrl_.back() == '/') baseUrl_.pop_back();
    LoadSession();
}

void CloudAccount::SetCredentials(std::string name, std::string password, bool create) {
    pendingName_ = std::move(name);
    pendingPassword_ = std::move(password);
    pendingCreate_ = create;
}

void CloudAccount::SignUp(const std::string& name, const std::string& password,
                          std::function<void(bool, std::string)> done) {
    Authenticate("/auth/signup", name, password, std::move(done));
}

void CloudAccount::SignIn(const std::string& name, const std::string& password,
                          std::function<void(bool, std::string)> done) {
    Authenticate("/auth/signin", name, password, std::move(done));
}

void CloudAccount::Authenticate(const char* path, const std::string& name, const std::string& password,
                                std::function<void(bool, std::string)> done) {
    const std::string body = json{{"name", name}, {"password", password}}.dump();
    HttpClient::Post(baseUrl_ + path, body, "application/json", kTimeoutSeconds,
                     [weak = weak_from_this(), done = std::move(done)](const HttpRequest& r) {
                         auto self = weak.lock();
                         if (!self) return;
                         json answer = JsonText::Read(r.text());
                         const bool ok = (r.responseCode() == 200 || r.responseCode() == 201) &&
                                         answer.is_object() && answer.value("token", "").size() == 64 &&
                                         answer["id"].is_string();
                         if (!ok) {
                             const std::string why = Reason(r);
                             Log::Info("CLOUD: sign-in refused: ", why);
                             if (done) done(false, why);
                             return;
                         }
                         self->token_ = answer["token"];
                         self->userId_ = answer["id"];
                         self->userName_ = answer.value("name", "");
                         self->expiresAt_ = answer.value("expires_at", int64_t{0});
                         self->StoreSession();
                         Log::Info("CLOUD: signed in as ", self->userName_, " (", self->userId_, ")");
                         if (done) done(true, "");
                     });
}

void CloudAccount::SignOut() {
    token_.clear();
    userId_.clear();
    userName_.clear();
    expiresAt_ = 0;
    std::remove(Paths::Data(kSessionFile).c_str());
}

void CloudAccount::LogIn(const std::vector<std::string>&, std::function<void(bool)> done) {
    // Our service has one permission for everything: the read permissions are the social
    // network's and need nothing here.
    if (IsLoggedIn()) {
        if (done) done(true);
        return;
    }
    if (pendingName_.empty()) {
        Log::Info("CLOUD: not signed in, and no name to sign in with");
        if (done) done(false);
        return;
    }
    std::string name = std::move(pendingName_), password = std::move(pendingPassword_);
    pendingName_.clear();
    pendingPassword_.clear();
    Authenticate(pendingCreate_ ? "/auth/signup" : "/auth/signin", name, password,
                 [done = std::move(done)](bool ok, const std::string&) {
                     if (done) done(ok);
                 });
}

bool CloudAccount::IsLoggedIn() const {
    return !token_.empty() && expiresAt_ > UnixNow();
}

void CloudAccount::Me(std::function<void(bool, std::string, std::string)> done) {
    if (!IsLoggedIn()) {
        if (done) done(false, "", "");
        return;
    }
    HttpClient::Get(
        baseUrl_ + "/me", kTimeoutSeconds,
        [weak = weak_from_this(), done = std::move(done)](const HttpRequest& r) {
            auto self = weak.lock();
            if (!self) return;
            json me = JsonText::Read(r.text());
            if (r.responseCode() == 401) {
                // The service no longer knows the session (expired, or its store was reset).
                Log::Info("CLOUD: the session has ended; sign in again");
                self->SignOut();
            }
            if (r.responseCode() != 200 || !me.is_object() || !me.contains("id") || !me["id"].is_string()) {
                if (done) done(false, "", "");
                return;
            }
            std::string name = me.contains("name") && me["name"].is_string() ? me["name"] : "";
            if (done) done(true, me["id"], name);
        },
        SessionHeaders());
}

HttpRequest::Headers CloudAccount::SessionHeaders() const {
    if (token_.empty()) return {};
    return {{"Authorization", "Bearer " + token_}};
}

bool CloudAccount::LoadSession() {
    const std::string path = Paths::Data(kSessionFile);
    if (!Files::IsFile(path)) return false;
    std::string text;
    if (!Files::Read(path, text)) return false;
    json s = JsonText::Read(text);
    if (!s.is_object() || !s.value("token", json()).is_string() || !s.value("id", json()).is_string() ||
        !s.value("base_url", json()).is_string() || !s.value("expires_at", json()).is_number_integer()) {
        Log::Warning("CLOUD: ", kSessionFile, " is unreadable; sign in again");
        return false;
    }
    // A session belongs to the service that gave it.
    if (s["base_url"] != baseUrl_) return false;
    token_ = s["token"];
    userId_ = s["id"];
    userName_ = s.value("name", "");
    expiresAt_ = s["expires_at"];
    return IsLoggedIn();
}

void CloudAccount::StoreSession() const {
    const std::string path = Paths::Data(kSessionFile);
    const std::string temp = path + ".tmp";
    const std::string text = json{
        {"base_url", baseUrl_},
        {"id", userId_},
        {"name", userName_},
        {"token", token_},
        {"expires_at",
         expiresAt_}}.dump();
    ::unlink(temp.c_str());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_TRUNC, 0600);
    if (fd < 0) {
        Log::Warning("CLOUD: cannot keep the session in ", path, "; it lasts for this run");
        return;
    }
    bool ok = ::fchmod(fd, 0600) == 0 &&
              ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        Log::Warning("CLOUD: cannot keep the session in ", path, "; it lasts for this run");
    }
}

}  // namespace zr
