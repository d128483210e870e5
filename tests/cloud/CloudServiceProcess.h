#pragma once
// The cloud-save service as a real process on a free loopback port, with its own fresh SQLite
// file; started once per test suite (a start costs a few milliseconds, a sign-up a hash).

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace zr::test {

class CloudServiceProcess {
public:
    // extraArgs: more command-line options, space-separated.
    bool Start(const std::string& dir) {
        int out[2];
        if (pipe(out) != 0) return false;
        const std::string db = dir + "/cloud.sqlite";
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            execl(ZIPLINE_CLOUD_BINARY, ZIPLINE_CLOUD_BINARY, "--port", "0", "--db", db.c_str(),
                  "--auth-rate", "0", "--user-rate", "0", "--address-rate", "0", "--threads", "8",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        FILE* f = fdopen(out[0], "r");
        char line[256] = {};
        const bool got = f && std::fgets(line, sizeof line, f);
        if (f) std::fclose(f);
        if (!got) return false;
        // "zipline-cloud listening on http://127.0.0.1:PORT (sqlite storage)"
        const std::string text = line;
        const size_t at = text.find("http://");
        if (at == std::string::npos) return false;
        url_ = text.substr(at, text.find(' ', at) - at);
        return true;
    }
    void Stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
        pid_ = -1;
    }
    ~CloudServiceProcess() { Stop(); }
    const std::string& url() const { return url_; }

private:
    pid_t pid_ = -1;
    std::string url_;
};

}  // namespace zr::test
