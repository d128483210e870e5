// zipline-cloud: the cloud-save service. Serves until SIGINT or SIGTERM.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "server/CloudServer.h"
#include "server/Passwords.h"

namespace {

const char* kHelp = R"(zipline-cloud: the game's cloud-save service

  --host HOST            address to listen on (default 127.0.0.1)
  --port N               port (default 8080; 0 picks a free one, printed at start)
  --db PATH|URL          a SQLite file (default cloud.sqlite), or postgresql://user:pass@host:port/db
                         for several service processes sharing one database
  --user-rate N          requests a minute per signed-in user (default 120; 0 = no limit)
  --address-rate N       requests a minute per client address (default 600; 0 = no limit)
  --auth-rate N          sign-ups and sign-ins a minute per address (default 20; 0 = no limit)
  --token-days N         how long a session lasts (default 30)
  --threads N            worker threads, one connection each (default 256)
  --help                 this text

Requests: POST /auth/signup, POST /auth/signin, GET /me, GET /datas/user/ID/game/GAME, POST /datas.
Every request but sign-up and sign-in carries "Authorization: Bearer TOKEN".
)";

bool ParseInt(const char* s, long long lo, long long hi, long long& out) {
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(s, &end, 10);
    if (errno || !end || *end || end == s || v < lo || v > hi) return false;
    out = v;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string host = "127.0.0.1";
    std::string db = "cloud.sqlite";
    long long port = 8080;
    zr::cloud::ServerOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "CLOUD: %s needs a value (see --help)\n", a.c_str());
            return 2;
        }
        const char* v = argv[++i];
        long long n = 0;
        bool ok = true;
        if (a == "--host")
            host = v;
        else if (a == "--db")
            db = v;
        else if (a == "--port")
            ok = ParseInt(v, 0, 65535, port);
        else if (a == "--user-rate")
            ok = ParseInt(v, 0, 1000000000, n), options.userPerMinute = static_cast<int>(n);
        else if (a == "--address-rate")
            ok = ParseInt(v, 0, 1000000000, n), options.addressPerMinute = static_cast<int>(n);
        else if (a == "--auth-rate")
            ok = ParseInt(v, 0, 1000000000, n), options.authPerMinute = static_cast<int>(n);
        else if (a == "--token-days")
            ok = ParseInt(v, 1, 3650, n), options.tokenSeconds = n * 24 * 3600;
        else if (a == "--threads")
            ok = ParseInt(v, 1, 4096, n), options.threads = static_cast<int>(n);
        else {
            std::fprintf(stderr, "CLOUD: unknown option %s (see --help)\n", a.c_str());
            return 2;
        }
        if (!ok) {
            std::fprintf(stderr, "CLOUD: bad value for %s: %s\n", a.c_str(), v);
            return 2;
        }
    }
    if (!zr::cloud::Passwords::Init()) {
        std::fprintf(stderr, "CLOUD: the hashing library failed to start\n");
        return 1;
    }
    // SIGINT and SIGTERM end the service from a thread of its own, where stopping is safe.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    std::unique_ptr<zr::cloud::Storage> storage;
    try {
        storage = zr::cloud::OpenStorage(db);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "CLOUD: cannot open the storage: %s\n", e.what());
        return 1;
    }
    zr::cloud::CloudServer server(*storage, options);
    const int bound = server.Bind(host, static_cast<int>(port));
    if (bound < 0) {
        std::fprintf(stderr, "CLOUD: cannot listen on %s:%lld\n", host.c_str(), port);
        return 1;
    }
    std::printf("zipline-cloud listening on http://%s:%d (%s storage)\n", host.c_str(), bound,
                storage->Kind());
    std::fflush(stdout);
    std::thread watcher([&] {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        server.Stop();
    });
    watcher.detach();
    server.Serve();
    std::fprintf(stderr, "CLOUD: stopped\n");
    return 0;
}
