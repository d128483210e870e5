// The service over real HTTP on the loopback, once per storage: SQLite always, PostgreSQL when
// the test runs inside a throw-away cluster (ctest's server_postgresql entry).

#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <pqxx/pqxx>
#include <thread>

#include "server/CloudServer.h"
#include "server/Passwords.h"
#include "server/Storage.h"

namespace zr::cloud {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Runs the real server on a background thread and talks to it as an HTTP client, comparing status
// codes and JSON bodies. The test parameter names the storage kind, so the same test bodies cover
// SQLite and PostgreSQL. A test calls Start with its options before its first Call, usually signs
// up a user, and passes the returned token along with later requests. The storage must outlive the
// server that refers to it, and the serving thread must have ended before either is destroyed.
std::string PostgresUrl() {
    auto env = [](const char* k, const char* d) {
        const char* v = std::getenv(k);
        return std::string(v ? v : d);
    };
    return "postgresql://" + env("PGUSER", "postgres") + ":" + env("PGPASSWORD", "") + "@" +
           env("PGHOST", "localhost") + ":" + env("PGPORT", "5432") + "/" + env("PGDATABASE", "postgres");
}

// An empty list gives the PostgreSQL instantiation no tests at all. It is enough that the variable
// is set; its value is not looked at.
std::vector<std::string> PostgresBackends() {
    if (!std::getenv("ZIPLINE_TEST_POSTGRESQL")) return {};
    return {"postgresql"};
}

// A running service on a free port with its own fresh storage.
class Service {
public:
    // Starts PostgreSQL empty by dropping the three tables in whatever database the environment
    // names, before the storage is opened. The commit is needed because a pqxx transaction that is
    // destroyed without one rolls back.
    Service(const std::string& kind, const fs::path& dir, ServerOptions options) {
        if (kind == "postgresql") {
            pqxx::connection c(PostgresUrl());
            pqxx::work w(c);
            w.exec("DROP TABLE IF EXISTS records, sessions, accounts");
            w.commit();
            db = PostgresUrl();
        } else {
            // An existing file in the folder is opened as it is. A second Service in the same test
            // therefore still sees the accounts of the first, unlike with PostgreSQL, where the
            // tables are dropped.
            db = (dir / "cloud.sqlite").string();
        }
        Start(options);
    }
    ~Service() { Stop(); }

    // Opens whatever db names without clearing it, so it can also bring a stopped service back
    // with its data. Port 0 lets the system pick a free port, which Bind returns. If binding
    // fails, the assertion leaves before a thread exists, and Stop can still clean up.
    void Start(ServerOptions options) {
        storage = OpenStorage(db);
        server = std::make_unique<CloudServer>(*storage, options);
        port = server->Bind("127.0.0.1", 0);
        ASSERT_GT(port, 0);
        thread = std::thread([this] { server->Serve(); });
        httplib::Client probe("127.0.0.1", port);
        // Waits until the server answers, with up to 200 tries 5 ms apart, about a second of
        // sleeping. Any HTTP reply ends the loop, even a 401, since the result is false only when
        // no response came.
        for (int i = 0; i < 200 && !probe.Get("/me"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The order matters: stopping lets Serve return, joining waits for that, and then the server
    // goes before the storage it uses. A second call does nothing, so a test may stop the service
    // itself and leave the rest to the destructor.
    void Stop() {
        if (server) server->Stop();
        if (thread.joinable()) thread.join();
        server.reset();
        storage.reset();
    }

    std::string db;
    std::unique_ptr<Storage> storage;
    std::unique_ptr<CloudServer> server;
    std::thread thread;
    int port = 0;
};

struct Reply {
    // Stays 0 when no HTTP response arrived, which matches no expected status.
    int status = 0;
    json body;
};

class ServiceTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        ASSERT_TRUE(Passwords::Init());
        // A parameterised test's name ends in "/N": one folder, not a folder in a folder.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        // The process id keeps parallel test processes apart. Within one process the SQLite and
        // PostgreSQL runs of a test share this name, as the instantiation prefix belongs to the
        // suite name, so the folder is emptied first.
        dir = fs::temp_directory_path() / ("zipline-cloud-test-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // Ends the service before its folder is deleted, so the SQLite file is closed by then.
        service.reset();
        fs::remove_all(dir);
    }
    // The new service is built before the assignment destroys an old one. A test that starts twice
    // must reset service first, or both would run on the same storage for a while.
    void Start(ServerOptions options = {}) { service = std::make_unique<Service>(GetParam(), dir, options); }

    // Opens a new connection for each request. The body is sent only with POST, and an empty token
    // leaves out the Authorization header.
    Reply Call(const std::string& method, const std::string& path, const std::string& body = "",
               const std::string& token = "") {
        httplib::Client c("127.0.0.1", service->port);
        httplib::Headers h;
        if (!token.empty()) h.emplace("Authorization", "Bearer " + token);
        auto res =
            method == "GET" ? c.Get(path.c_str(), h) : c.Post(path.c_str(), h, body, "application/json");
        Reply r;
        if (!res) return r;
        r.status = res->status;
        // Parses without exceptions: a reply that is not JSON becomes a discarded value, so the
        // status can still be checked.
        r.body = json::parse(res->body, nullptr, false);
        return r;
    }
    // Signs up name and returns {id, token}.
    std::pair<std::string, std::string> SignUp(const std::string& name) {
        Reply r = Call("POST", "/auth/signup", json{{"name", name}, {"password", "correct horse"}}.dump());
        EXPECT_EQ(r.status, 201) << r.body;
        return {r.body.value("id", ""), r.body.value("token", "")};
    }
    // The record travels as a string inside the body, so it is serialised twice: {"totalLevel": 7}
    // becomes the text value of "data".
    static std::string SaveBody(const std::string& user, const json& record,
                                const std::string& game = "com.test") {
        json body;
        body["game_id"] = game;
        body["user_id"] = user;
        body["data"] = record.dump();
        return body.dump();
    }

    fs::path dir;
    std::unique_ptr<Service> service;
};

TEST_P(ServiceTest, AccountsSessionsAndOneRecordPerUserAndGame) {
    Start();
    auto [id, token] = SignUp("ann_1");
    ASSERT_FALSE(token.empty());
    EXPECT_EQ(
        Call("POST", "/auth/signup", json{{"name", "ann_1"}, {"password", "another pass"}}.dump()).status,
        409);
    // A wrong password and an unknown name get the same 401.
    EXPECT_EQ(Call("POST", "/auth/signin", json{{"name", "ann_1"}, {"password", "wrong pass"}}.dump()).status,
              401);
    EXPECT_EQ(
        Call("POST", "/auth/signin", json{{"name", "nobody"}, {"password", "correct horse"}}.dump()).status,
        401);
    Reply in = Call("POST", "/auth/signin", json{{"name", "ann_1"}, {"password", "correct horse"}}.dump());
    ASSERT_EQ(in.status, 200);
    EXPECT_EQ(in.body["id"], id);
    // Signing in hands out another token but leaves the first one valid: the requests below still
    // use the token from the sign-up.
    EXPECT_NE(in.body["token"], token);

    Reply me = Call("GET", "/me", "", in.body["token"]);
    EXPECT_EQ(me.status, 200);
    EXPECT_EQ(me.body, (json{{"id", id}, {"name", "ann_1"}}));

    const std::string path = "/datas/user/" + id + "/game/com.test";
    EXPECT_EQ(Call("GET", path, "", token).status, 404);
    json record = {{"date", "12/26/2026"}, {"userID", id}, {"totalLevel", 7}};
    Reply saved = Call("POST", "/datas", SaveBody(id, record), token);
    EXPECT_EQ(saved.status, 200);
    EXPECT_EQ(saved.body, (json{{"message", "Save data successfully!"}}));

    record["totalLevel"] = 9;
    ASSERT_EQ(Call("POST", "/datas", SaveBody(id, record), token).status, 200);
    // Another game of the same user is a record of its own.
    ASSERT_EQ(Call("POST", "/datas", SaveBody(id, json{{"userID", id}}, "com.other"), token).status, 200);

    Reply loaded = Call("GET", path, "", token);
    ASSERT_EQ(loaded.status, 200);
    EXPECT_FALSE(loaded.body.contains("message"));
    const json& doc = loaded.body["data"];
    ASSERT_TRUE(doc["data"].is_string());
    EXPECT_EQ(json::parse(doc["data"].get<std::string>()), record);
    // Two saves of this game make version 2. The save for com.other does not count here, as it has
    // a record of its own.
    EXPECT_EQ(doc["__v"], 2);
    EXPECT_EQ(doc["user"]["_id"], id);
    EXPECT_EQ(doc["game"]["package_name"], "com.test");
    for (const char* k : {"_id", "create_at", "updated_at"}) EXPECT_TRUE(doc[k].is_string()) << k;
}

TEST_P(ServiceTest, EveryRecordRequestNeedsTheTokenOfTheUserItNames) {
    Start();
    auto [ann, annToken] = SignUp("ann_2");
    auto [bob, bobToken] = SignUp("bob_2");
    ASSERT_EQ(Call("POST", "/datas", SaveBody(ann, json{{"userID", ann}}), annToken).status, 200);
    const std::string annPath = "/datas/user/" + ann + "/game/com.test";
    struct Case {
        const char* what;
        std::string method, path, body, token;
        int status;
    };
    // As long as 64 characters but never issued, in contrast to the one-letter token below, which
    // already has the wrong form.
    const std::string bogus(64, 'a');
    // 401 means the token identifies nobody; 403 means it identifies someone who may not touch
    // this record. In the last case Bob's token and user_id agree, but the userID inside the
    // record is Ann's, so the record's content is checked too.
    const Case cases[] = {
        {"me without a token", "GET", "/me", "", "", 401},
        {"load without a token", "GET", annPath, "", "", 401},
        {"save without a token", "POST", "/datas", SaveBody(ann, json::object()), "", 401},
        {"a token nobody was given", "GET", annPath, "", bogus, 401},
        {"a token of the wrong form", "GET", annPath, "", "x", 401},
        {"loading another's record", "GET", annPath, "", bobToken, 403},
        {"saving as another user", "POST", "/datas", SaveBody(ann, json::object()), bobToken, 403},
        {"a record naming another user", "POST", "/datas", SaveBody(bob, json{{"userID", ann}}), bobToken,
         403},
    };
    for (const Case& c : cases) EXPECT_EQ(Call(c.method, c.path, c.body, c.token).status, c.status) << c.what;
    // Nothing of that reached ann's record.
    Reply loaded = Call("GET", annPath, "", annToken);
    ASSERT_EQ(loaded.status, 200);
    // The refused saves carried an empty object for ann, so an accepted one would have replaced
    // this content.
    EXPECT_EQ(json::parse(loaded.body["data"]["data"].get<std::string>()), (json{{"userID", ann}}));
}

TEST_P(ServiceTest, MalformedAndOversizedBodiesAreRefused) {
    Start();
    auto [id, token] = SignUp("ann_3");
    std::string deep = std::string(40, '[') + std::string(40, ']');
    // Sent as a string inside a shallow body, so its 20 levels are found only when the record
    // itself is checked. The 40 levels above are the body's own.
    json deepRecord = json::parse(std::string(20, '[') + std::string(20, ']'));
    // The padding alone is 71680 bytes, past the 65536 of the limit, and the answer is 413 instead
    // of 400.
    json big = {{"userID", id}, {"pad", std::string(70 * 1024, 'x')}};
    struct Case {
        const char* what;
        std::string path, body;
        int status;
    };
    const Case cases[] = {
        {"not JSON", "/datas", "{", 400},
        {"not an object", "/datas", "[1,2]", 400},
        {"nested too deep", "/datas", deep, 400},
        {"data not a string", "/datas",
         json{{"game_id", "g"}, {"user_id", id}, {"data", json::object()}}.dump(), 400},
        {"user id not a number", "/datas", SaveBody("abc", json::object()), 400},
        {"game id with a slash", "/datas", SaveBody(id, json::object(), "a/b"), 400},
        {"record not JSON", "/datas", json{{"game_id", "g"}, {"user_id", id}, {"data", "not json"}}.dump(),
         400},
        {"record nested too deep", "/datas", SaveBody(id, deepRecord), 400},
        {"body past 64 KiB", "/datas", SaveBody(id, big), 413},
        {"sign-up with a short password", "/auth/signup",
         json{{"name", "ann_x"}, {"password", "short"}}.dump(), 400},
        {"sign-up with a bad name", "/auth/signup", json{{"name", "a b"}, {"password", "long enough"}}.dump(),
         400},
    };
    for (const Case& c : cases) EXPECT_EQ(Call("POST", c.path, c.body, token).status, c.status) << c.what;
    // None of the refused bodies left a record behind under com.test.
    EXPECT_EQ(Call("GET", "/datas/user/" + id + "/game/com.test", "", token).status, 404);
}

TEST_P(ServiceTest, RateLimitsAndExpiredTokensAnswerTheirCodes) {
    ServerOptions o;
    // Three requests pass and the fourth gets 429. The sign-up does not use up any of the user's
    // three; it counts against the auth limit.
    o.userPerMinute = 3;
    o.authPerMinute = 2;
    Start(o);
    auto [id, token] = SignUp("ann_4");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Call("GET", "/me", "", token).status, 200);
    EXPECT_EQ(Call("GET", "/me", "", token).status, 429);
    // The second sign-in attempt of the address is its third auth request this minute.
    EXPECT_EQ(
        Call("POST", "/auth/signin", json{{"name", "ann_4"}, {"password", "correct horse"}}.dump()).status,
        200);
    EXPECT_EQ(
        Call("POST", "/auth/signin", json{{"name", "ann_4"}, {"password", "correct horse"}}.dump()).status,
        429);
    // Stops the first service before the next one opens the same storage. With SQLite its accounts
    // remain, so the next sign-up needs a new name.
    service.reset();

    ServerOptions expiring;
    // A token with no lifetime has already expired at its first use, while the sign-up that issued
    // it still succeeds.
    expiring.tokenSeconds = 0;
    Start(expiring);
    auto [id2, token2] = SignUp("ann_5");
    EXPECT_EQ(Call("GET", "/me", "", token2).status, 401);
}

TEST_P(ServiceTest, AnAcknowledgedSaveOutlivesTheProcess) {
    Start();
    auto [id, token] = SignUp("ann_6");
    ASSERT_EQ(Call("POST", "/datas", SaveBody(id, json{{"userID", id}, {"totalLevel", 42}}), token).status,
              200);
    // Stop destroys the storage object and Start reopens it from db. The constructor, which would
    // drop the PostgreSQL tables, does not run again. The old token is accepted afterwards, so
    // sessions are stored as well as records.
    service->Stop();
    service->Start({});
    Reply loaded = Call("GET", "/datas/user/" + id + "/game/com.test", "", token);
    ASSERT_EQ(loaded.status, 200);
    EXPECT_EQ(json::parse(loaded.body["data"]["data"].get<std::string>())["totalLevel"], 42);
}

INSTANTIATE_TEST_SUITE_P(SQLite, ServiceTest, ::testing::Values("sqlite"));
INSTANTIATE_TEST_SUITE_P(PostgreSQL, ServiceTest, ::testing::ValuesIn(PostgresBackends()));
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ServiceTest);

}  // namespace
}  // namespace zr::cloud
