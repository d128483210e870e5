// Handlers run on the server's worker threads; the storage serialises what it must. Each check
// answers as early as it can: the address limit before routing, the token before the body, the
// user match before anything is read or written. Password hashing is memory-hard (64 MiB a
// hash), so only a few hashes run at once and the rest wait their turn.

#include "server/CloudServer.h"

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <regex>
#include <semaphore>

#include "server/Passwords.h"
#include "server/RateLimiter.h"

namespace zr::cloud {

namespace {

using nlohmann::json;

// At most this many password hashes at once (each takes 64 MiB for a moment).
std::counting_semaphore<64> gHashSlots(4);

// Holds one of the four hash slots for its scope; a fifth hash waits in the constructor. The
// destructor gives the slot back even when hashing throws.
struct HashSlot {
    HashSlot() { gHashSlots.acquire(); }
    ~HashSlot() { gHashSlots.release(); }
};

// Thrown out of the parser callback to abandon a parse at the depth limit. It is no
// json::exception, so ParseBoundedJson can tell the two failures apart.
struct TooDeep {};

int64_t UnixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void Log(const std::string& line) {
    std::fprintf(stderr, "CLOUD: %s\n", line.c_str());
}

void Answer(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

void Fail(httplib::Response& res, int status, const std::string& why) {
    Answer(res, status, json{{"error", why}});
}

// Names: 3 to 32 of letters, digits, '.', '_' and '-'.
bool ValidName(const std::string& s) {
    if (s.size() < 3 || s.size() > 32) return false;
    // Read as unsigned char because isalnum is undefined for the negative values a plain char can
    // hold.
    for (unsigned char c : s)
        if (!std::isalnum(c) && c != '.' && c != '_' && c != '-') return false;
    return true;
}

// A package identifier such as "com.ziplinerescue.game".
bool ValidGameId(const std::string& s) {
    if (s.empty() || s.size() > 128) return false;
    for (unsigned char c : s)
        if (!std::isalnum(c) && c != '.' && c != '_' && c != '-') return false;
    return true;
}

// A user id as the service gives them: a positive decimal number without leading zeros.
bool ParseUserId(const std::string& s, int64_t& out) {
    // With at most 18 digits the largest id, 999999999999999999, fits int64_t, so stoll cannot
    // overflow. Refusing a leading 0 also refuses 0 itself and leaves each id a single spelling.
    if (s.empty() || s.size() > 18 || s[0] == '0') return false;
    for (unsigned char c : s)
        if (!std::isdigit(c)) return false;
    out = std::stoll(s);
    return true;
}

// Checks the shape alone, 64 hex digits in either case, so a malformed token is turned down
// without asking the storage.
bool ValidToken(const std::string& s) {
    if (s.size() != 64) return false;
    for (unsigned char c : s)
        if (!std::isxdigit(c)) return false;
    return true;
}

// Builds the reply layout around a stored record. Ids go out as text; the game's name, id and
// package all come from gameId, and both of its dates from the record's creation.
json Document(const StoredRecord& r, const Account& user) {
    const std::string uid = std::to_string(r.userId);
    return json{{"_id", std::to_string(r.id)},
                {"create_at", r.createdAt},
                {"updated_at", r.updatedAt},
                {"__v", r.version},
                {"game",
                 {{"name", r.gameId},
                  {"_id", r.gameId},
                  {"package_name", r.gameId},
                  {"created_at", r.createdAt},
                  {"updated_at", r.createdAt},
                  {"__v", 0}}},
                {"user",
                 {{"_id", uid},
                  {"facebook_id", uid},
                  {"create_at", user.createdAt},
                  {"updated_at", user.createdAt},
                  {"__v", 0}}},
                {"data", r.data}};
}

}  // namespace

// Checks the depth while parsing, so a deeply nested text is dropped at the limit and not built in
// full first. On false, why holds the reason and out is not to be used.
bool ParseBoundedJson(const std::string& text, int maxDepth, json& out, std::string& why) {
    try {
        // The outermost object or array has depth 0, so a maxDepth of 2 accepts [[1]] and refuses
        // [[[1]]].
        out = json::parse(text, [maxDepth](int depth, json::parse_event_t event, json&) {
            if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) &&
                depth >= maxDepth)
                throw TooDeep{};
            // True keeps the value; false would silently drop it from the result.
            return true;
        });
        return true;
    } catch (const TooDeep&) {
        why = "nested deeper than " + std::to_string(maxDepth);
    } catch (const json::exception&) {
        why = "not JSON";
    }
    return false;
}

std::string NowText() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    // The part below a second: 1700000000007 ms leaves 7, printed as 007.
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    // The _r form fills the caller's tm, while plain gmtime shares one buffer between threads.
    gmtime_r(&t, &tm);
    char buf[80];
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 print as 2024-01.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
    return buf;
}

// Sets the limits and registers the routes, but opens no port: Bind does that, and requests are
// answered once Serve runs.
CloudServer::CloudServer(Storage& storage, ServerOptions options)
    : storage_(storage),
      options_(options),
      http_(std::make_unique<httplib::Server>()),
      perUser_(std::make_unique<RateLimiter>(options.userPerMinute)),
      perAddress_(std::make_unique<RateLimiter>(options.addressPerMinute)),
      authPerAddress_(std::make_unique<RateLimiter>(options.authPerMinute)) {
    // A count of 0 or less in the options still gives one worker.
    const int threads = std::max(1, options_.threads);
    // The library calls this when it starts listening and owns the pool it gets. The count is
    // captured by value because the local is gone by then.
    http_->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    http_->set_payload_max_length(options_.maxBodyBytes);
    http_->set_keep_alive_max_count(100000);
    // An answer goes out in two writes (head, body): without this the second waits for the
    // client's delayed acknowledgement, 40 ms a request.
    http_->set_tcp_nodelay(true);
    // A connection occupies a worker while it is served, so a client that stalls in the middle of
    // a request is dropped after 10 s and the thread is freed.
    http_->set_read_timeout(10, 0);
    http_->set_write_timeout(10, 0);
    Routes();
}

CloudServer::~CloudServer() {
    Stop();
}

// Returns the port in use, or -1 on failure. Port 0 lets the system pick a free one, which the
// caller learns from the result.
int CloudServer::Bind(const std::string& host, int port) {
    if (port == 0) return http_->bind_to_any_port(host);
    return http_->bind_to_port(host, port) ? port : -1;
}

// Blocks the calling thread until Stop; Bind must have succeeded before.
bool CloudServer::Serve() {
    return http_->listen_after_bind();
}

// Makes Serve return, so it has to come from another thread. It does not join the serving thread:
// let Serve return before the server object is destroyed.
void CloudServer::Stop() {
    if (http_) http_->stop();
}

// The shared steps below are lambdas that set the answer themselves when they refuse, so a handler
// then simply returns. Handlers copy them with [=], since these locals are gone by the time a
// request arrives.
void CloudServer::Routes() {
    httplib::Server& s = *http_;

    // Handled ends the request with the answer just set; Unhandled lets it go on to the routes.
    s.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        if (!perAddress_->Allow(req.remote_addr)) {
            Fail(res, 429, "too many requests");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // Answers the library gives by itself (404 of an unknown path, 413) get a JSON body too.
    s.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // The library calls this for the handlers' own 4xx and 5xx answers as well; the empty-body
        // test keeps their messages from being overwritten.
        if (res.body.empty()) Fail(res, res.status, res.status == 413 ? "body too large" : "no such request");
    });
    s.set_exception_handler([](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
        std::string what = "unknown";
        // An exception_ptr can be read only by rethrowing it. The catch-all keeps a type not
        // derived from std::exception from escaping, and what stays "unknown".
        try {
            std::rethrow_exception(ep);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        Log(req.method + " " + req.path + " failed: " + what);
        // The client gets a fixed text; the exception's own message goes to the log alone, as it
        // may tell of internals.
        Fail(res, 500, "the service failed; try again later");
    });

    // The signed-in user of a request, or nullopt with the answer already set.
    auto signedIn = [this](const httplib::Request& req, httplib::Response& res) -> std::optional<int64_t> {
        const std::string header = req.get_header_value("Authorization");
        const std::string prefix = "Bearer ";
        std::optional<int64_t> user;
        // A missing header reads as empty and fails this test, as does another scheme; user then
        // stays empty and the 401 follows.
        if (header.compare(0, prefix.size(), prefix) == 0) {
            const std::string token = header.substr(prefix.size());
            // Looked up by digest, the form in which openSession hands it to the storage.
            if (ValidToken(token)) user = storage_.SessionUser(Passwords::Digest(token), UnixNow());
        }
        if (!user) {
            Fail(res, 401, "sign in first");
            return std::nullopt;
        }
        // Counted once the token is accepted, so requests with a bad token do not use up a user's
        // allowance.
        if (!perUser_->Allow(std::to_string(*user))) {
            Fail(res, 429, "too many requests");
            return std::nullopt;
        }
        return user;
    };

    // Name and password of a sign-up or sign-in body; false with the answer set.
    auto credentials = [this](const httplib::Request& req, httplib::Response& res, std::string& name,
                              std::string& password) {
        // Sign-up and sign-in share this limit, which comes on top of the general one per address.
        // It is taken before the body is parsed, so malformed attempts count too, and well before
        // the costly hash.
        if (!authPerAddress_->Allow(req.remote_addr)) {
            Fail(res, 429, "too many sign-in attempts");
            return false;
        }
        json body;
        std::string why;
        // The order matters: is_object and contains must pass before body["name"] is touched,
        // because indexing would add a null for a missing key and throw on an array.
        if (!ParseBoundedJson(req.body, options_.maxJsonDepth, body, why) || !body.is_object() ||
            !body.contains("name") || !body["name"].is_string() || !body.contains("password") ||
            !body["password"].is_string()) {
            Fail(res, 400, "expected {\"name\": text, \"password\": text}");
            return false;
        }
        name = body["name"].get<std::string>();
        password = body["password"].get<std::string>();
        if (!ValidName(name)) {
            Fail(res, 400, "a name is 3 to 32 letters, digits, '.', '_' or '-'");
            return false;
        }
        if (password.size() < 8 || password.size() > 256) {
            Fail(res, 400, "a password is 8 to 256 characters");
            return false;
        }
        return true;
    };

    // The client receives the token itself and the storage only its digest, so a lost token cannot
    // be read back and the user signs in again. A clock of 1000 with tokenSeconds 3600 gives
    // expires_at 4600.
    auto openSession = [this](httplib::Response& res, int status, const Account& a) {
        const std::string token = Passwords::NewToken();
        const int64_t expires = UnixNow() + options_.tokenSeconds;
        storage_.AddSession(Passwords::Digest(token), a.id, expires);
        Answer(
            res, status,
            json{{"id", std::to_string(a.id)}, {"name", a.name}, {"token", token}, {"expires_at", expires}});
    };

    s.Post("/auth/signup", [=, this](const httplib::Request& req, httplib::Response& res) {
        std::string name, password;
        if (!credentials(req, res, name, password)) return;
        std::string hash;
        {
            // The inner block frees the slot before the storage is called, so waiting hashes do
            // not wait for that as well.
            HashSlot slot;
            hash = Passwords::Hash(password);
        }
        // No look-up comes first: the empty result is itself the test for a taken name, which
        // leaves no gap between check and creation in which another sign-up could take it.
        std::optional<Account> a = storage_.CreateAccount(name, hash);
        if (!a) return Fail(res, 409, "that name is taken");
        openSession(res, 201, *a);
    });

    s.Post("/auth/signin", [=, this](const httplib::Request& req, httplib::Response& res) {
        std::string name, password;
        if (!credentials(req, res, name, password)) return;
        std::optional<Account> a = storage_.FindAccountByName(name);
        bool ok = false;
        {
            HashSlot slot;
            // An unknown name costs a hash too, so timing does not tell which names exist.
            static const std::string unknown = Passwords::Hash(Passwords::NewToken());
            // Verify stands left of && so that it runs for an unknown name too; the account test
            // after it makes sure such a name fails whatever Verify says.
            ok = Passwords::Verify(password, a ? a->passwordHash : unknown) && a;
        }
        // One answer for a wrong name and a wrong password, so the text does not tell them apart
        // either.
        if (!ok) return Fail(res, 401, "wrong name or password");
        storage_.DropExpiredSessions(UnixNow());
        openSession(res, 200, *a);
    });

    s.Get("/me", [=, this](const httplib::Request& req, httplib::Response& res) {
        std::optional<int64_t> user = signedIn(req, res);
        if (!user) return;
        std::optional<Account> a = storage_.FindAccount(*user);
        // A session whose account is not found is answered like no session at all.
        if (!a) return Fail(res, 401, "sign in first");
        Answer(res, 200, json{{"id", std::to_string(a->id)}, {"name", a->name}});
    });

    // Each group stops at a slash, so an id is one path segment: matches[1] is the user and
    // matches[2] the game.
    s.Get(R"(/datas/user/([^/]+)/game/([^/]+))",
          [=, this](const httplib::Request& req, httplib::Response& res) {
              std::optional<int64_t> user = signedIn(req, res);
              if (!user) return;
              int64_t asked = 0;
              const std::string game = req.matches[2];
              if (!ParseUserId(req.matches[1], asked) || !ValidGameId(game))
                  return Fail(res, 400, "bad user or game id");
              // Compared before the record is loaded, so the answer does not show whether another
              // user has one.
              if (asked != *user) return Fail(res, 403, "that is not your record");
              std::optional<StoredRecord> r = storage_.LoadRecord(*user, game);
              if (!r) return Fail(res, 404, "no record");
              std::optional<Account> a = storage_.FindAccount(*user);
              // Should the account not be found, a default Account fills the user's dates and the
              // record is still delivered.
              Answer(res, 200, json{{"data", Document(*r, a.value_or(Account{}))}});
          });

    // The record travels as JSON text inside a JSON string, so it is parsed twice, each time under
    // the same depth limit. The parsed record serves the checks only; what is saved is the text as
    // it came.
    s.Post("/datas", [=, this](const httplib::Request& req, httplib::Response& res) {
        std::optional<int64_t> user = signedIn(req, res);
        if (!user) return;
        json body;
        std::string why;
        if (!ParseBoundedJson(req.body, options_.maxJsonDepth, body, why))
            return Fail(res, 400, "body " + why);
        if (!body.is_object() || !body.contains("game_id") || !body["game_id"].is_string() ||
            !body.contains("user_id") || !body["user_id"].is_string() || !body.contains("data") ||
            !body["data"].is_string())
            return Fail(res, 400, "expected {\"game_id\": text, \"user_id\": text, \"data\": text}");
        int64_t named = 0;
        const std::string game = body["game_id"].get<std::string>();
        if (!ParseUserId(body["user_id"].get<std::string>(), named) || !ValidGameId(game))
            return Fail(res, 400, "bad user or game id");
        if (named != *user) return Fail(res, 403, "that is not your record");
        const std::string data = body["data"].get<std::string>();
        json record;
        // After a successful parse why is still empty, so data of [1] is answered with "the record
        // is not an object", and broken text with "the record is not JSON".
        if (!ParseBoundedJson(data, options_.maxJsonDepth, record, why) || !record.is_object())
            return Fail(res, 400, "the record is " + (why.empty() ? std::string("not an object") : why));
        // userID may be absent, but if present it must be text equal to the signed-in id: for user
        // 42, "42" passes and the number 42 is refused.
        if (record.contains("userID") &&
            (!record["userID"].is_string() || record["userID"].get<std::string>() != std::to_string(*user)))
            return Fail(res, 403, "the record names another user");
        storage_.SaveRecord(*user, game, data);
        Answer(res, 200, json{{"message", "Save data successfully!"}});
    });
}

}  // namespace zr::cloud
