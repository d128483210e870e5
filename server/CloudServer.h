#pragma once
// The cloud-save service: accounts with a name and a password, sessions, and one save record per
// user and game. Its load and save requests keep the paths, bodies and answers the game's client
// speaks; every one of them needs the session token from sign-in ("Authorization: Bearer TOKEN"):
//
//   POST /auth/signup  {"name","password"}       201 {"id","name","token","expires_at"}; 409 name taken
//   POST /auth/signin  {"name","password"}       200 the same; 401 wrong name or password
//   GET  /me                                     200 {"id","name"}
//   GET  /datas/user/ID/game/GAME                200 {"data": the stored document}; 404 no record
//   POST /datas  {"game_id","user_id","data"}    200 {"message":"Save data successfully!"}
//
// 401 without a valid token, 403 when the token's user is not the user the request names, 413 for
// a body past the size cap, 429 past a rate limit, 400 for anything malformed. Errors answer
// {"error": text}. Tokens and passwords are never logged.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "server/Storage.h"

namespace httplib {
class Server;
}

namespace zr::cloud {

class RateLimiter;

struct ServerOptions {
    // Request bodies above this answer 413.
    size_t maxBodyBytes = 64 * 1024;
    // Deepest nesting of arrays and objects accepted in a body or a save record.
    int maxJsonDepth = 16;
    // Requests a minute per signed-in user, per address, and sign-ups/sign-ins per address
    // (each costs a memory-hard hash). 0 switches a limit off.
    int userPerMinute = 120;
    int addressPerMinute = 600;
    int authPerMinute = 20;
    // How long a session token lasts.
    int64_t tokenSeconds = 30LL * 24 * 3600;
    // Worker threads (each serves one connection at a time).
    int threads = 256;
};

class CloudServer {
public:
    CloudServer(Storage& storage, ServerOptions options = {});
    ~CloudServer();
    CloudServer(const CloudServer&) = delete;
    CloudServer& operator=(const CloudServer&) = delete;

    // Binds host:port (port 0: any free port); returns the port, or -1 when it cannot bind.
    int Bind(const std::string& host, int port);
    // Serves until Stop (blocks the calling thread).
    bool Serve();
    // Safe from any thread, and from a signal-watching thread.
    void Stop();

private:
    void Routes();
    Storage& storage_;
    ServerOptions options_;
    std::unique_ptr<httplib::Server> http_;
    std::unique_ptr<RateLimiter> perUser_;
    std::unique_ptr<RateLimiter> perAddress_;
    std::unique_ptr<RateLimiter> authPerAddress_;
};

// Parses text as JSON no deeper than maxDepth into out; false (with why) otherwise.
bool ParseBoundedJson(const std::string& text, int maxDepth, nlohmann::json& out, std::string& why);

}  // namespace zr::cloud
