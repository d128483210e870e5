#pragma once
// The sign-in the cloud save stands on: log in, ask whether someone is logged in, and ask who
// ("/me": "id" and "name"). Our own service is one provider (CloudAccount); a phone build's
// social-network adapter implements the same interface. Answers come on the main thread.

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/HttpRequest.h"

namespace zr {

class ISignIn {
public:
    virtual ~ISignIn() = default;
    // Logs in asking for the given read permissions; done(true) once someone is logged in,
    // done(false) when the login was cancelled or failed.
    virtual void LogIn(const std::vector<std::string>& permissions, std::function<void(bool)> done) = 0;
    virtual bool IsLoggedIn() const = 0;
    // The "/me" query: ok, then the user's "id" and "name" (the name may be empty).
    virtual void Me(std::function<void(bool ok, std::string id, std::string name)> done) = 0;
    // Headers that prove the session to the cloud-save service (empty when logged out).
    virtual HttpRequest::Headers SessionHeaders() const = 0;
};

}  // namespace zr
