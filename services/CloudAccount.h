#pragma once
// Sign-in with our own cloud-save service: an account is a name and a password. Signing up or in
// gives a session token, kept in the data folder (readable by the player only) until it expires,
// so a later run is still logged in. The token is never logged. LogIn uses the kept session, or
// the name and password handed to it before (the sign-in form's), signing up when asked to.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "services/ISignIn.h"

namespace zr {

// Made with std::make_shared: answers that arrive after it is gone are dropped.
class CloudAccount : public ISignIn, public std::enable_shared_from_this<CloudAccount> {
public:
    // The session file in the data folder.
    static constexpr const char* kSessionFile = "cloud_session.json";
    // Every request of the sign-in waits at most this long.
    static constexpr float kTimeoutSeconds = 4.0f;

    // baseUrl: the service's address, "http://host:port".
    explicit CloudAccount(std::string baseUrl);

    // Name and password for the next LogIn; create: sign up rather than in.
    void SetCredentials(std::string name, std::string password, bool create);
    // Signs up or in at once. done(ok, message): message is the service's reason on failure.
    void SignUp(const std::string& name, const std::string& password,
                std::function<void(bool, std::string)> done);
    void SignIn(const std::string& name, const std::string& password,
                std::function<void(bool, std::string)> done);
    // Forgets the session (and its file).
    void SignOut();

    void LogIn(const std::vector<std::string>& permissions, std::function<void(bool)> done) override;
    bool IsLoggedIn() const override;
    void Me(std::function<void(bool ok, std::string id, std::string name)> done) override;
    HttpRequest::Headers SessionHeaders() const override;

    const std::string& userId() const { return userId_; }
    const std::string& baseUrl() const { return baseUrl_; }

private:
    void Authenticate(const char* path, const std::string& name, const std::string& password,
                      std::function<void(bool, std::string)> done);
    bool LoadSession();
    void StoreSession() const;

    std::string baseUrl_;
    std::string token_;
    std::string userId_;
    std::string userName_;
    int64_t expiresAt_ = 0;
    std::string pendingName_;
    std::string pendingPassword_;
    bool pendingCreate_ = false;
};

}  // namespace zr
