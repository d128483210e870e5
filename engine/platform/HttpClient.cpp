// Two worker threads take requests from one queue, so a slow server cannot hold up every other
// request. The library's timeouts bound each read, so a server that trickles a byte at a time
// could hold a request for ever: a watchdog thread stops any request past its whole-request
// deadline, and Shutdown stops every request in progress at once instead of waiting for it. A worker never
// touches a request's answer fields: it posts the answer to the main thread, which fills them in and runs the
// callback there, so game code stays single-threaded. The pool starts on first use and stops in Shutdown (or,
// as a safety net, at static destruction, when answers are no longer posted).

#include "engine/platform/HttpClient.h"
#include "engine/base/AsciiCase.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/time/MainThread.h"

namespace zr {

struct HttpRequestAccess {
    static void Deliver(HttpRequest& req, int code, std::string text, std::string error) {
        req.Deliver(code, std::move(text), std::move(error));
    }
};

namespace {

constexpr int kWorkers = 2;
std::atomic<int> gInFlight{0};

struct Answer {
    int code = 0;
    std::string text;
    std::string error;
};

// Splits "scheme://host[:port]/path?query" into "scheme://host[:port]" and "/path?query".
bool SplitUrl(const std::string& url, std::string& origin, std::string& path) {
    size_t sep = url.find("://");
    if (sep == std::string::npos) return false;
    const std::string scheme = AsciiLower(url.substr(0, sep));
    if (scheme != "http" && scheme != "https") return false;
    size_t slash = url.find_first_of("/?#", sep + 3);
    std::string host = url.substr(sep + 3, slash == std::string::npos ? std::string::npos : slash - sep - 3);
    if (host.empty()) return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ') return false;
    origin = scheme + "://" + host;
    path = slash == std::string::npos ? "/" : url.substr(slash);
    if (path[0] != '/') path = "/" + path;
    if (size_t hash = path.find('#'); hash != std::string::npos) path.erase(hash);
    return true;
}

// A request in progress, for the watchdog and Shutdown.
struct Active {
    httplib::Client* client;
    std::chrono::steady_clock::time_point deadline;
    bool stopped = false;
};

// Runs the request; track(client) registers it while it runs (false: the client is shutting
// down, so it does not start), done() takes it off the list and tells whether it was stopped.
Answer Perform(const HttpRequest& req, const std::function<bool(httplib::Client*)>& track,
               const std::function<bool()>& done) {
    Answer a;
    std::string origin, path;
    if (!SplitUrl(req.url(), origin, path)) {
        a.error = "unsupported URL (http and https only)";
        return a;
    }
    try {
        httplib::Client cli(origin);
        auto usec = static_cast<time_t>(std::fmod(req.timeoutSeconds(), 1.0f) * 1e6f);
        auto sec = static_cast<time_t>(req.timeoutSeconds());
        cli.set_connection_timeout(sec, usec);
        cli.set_read_timeout(sec, usec);
        cli.set_write_timeout(sec, usec);
        cli.set_follow_location(true);
        if (!track(&cli)) {
            a.error = "client shut down";
            return a;
        }
        httplib::Headers headers(req.headers().begin(), req.headers().end());
        httplib::Result res =
            req.method() == HttpRequest::Method::Get
                ? cli.Get(path, headers)
                : (req.body().empty() ? cli.Post(path, headers)
                                      : cli.Post(path, headers, req.body(), req.contentType()));
        if (done()) {
            a.error = "stopped: no whole answer within " + std::to_string(req.timeoutSeconds()) +
                      " s, or the client shut down";
        } else if (res) {
            a.code = res->status;
            a.text = std::move(res->body);
        } else {
            a.error = httplib::to_string(res.error());
        }
    } catch (const std::exception& e) {
        done();
        a.error = std::string("client error: ") + e.what();
    }
    return a;
}

class Pool {
public:
    ~Pool() { stop(false); }

    void submit(std::shared_ptr<HttpRequest> req) {
        {
            std::lock_guard lock(mutex_);
            if (workers_.empty()) {
                stopping_ = false;
                post_ = true;
                for (int i = 0; i < kWorkers; ++i) workers_.emplace_back([this] { run(); });
                workers_.emplace_back([this] { watch(); });
            }
            queue_.push_back(std::move(req));
        }
        cv_.notify_one();
    }

    // post: whether answers still go to the main thread (false during static destruction).
    void stop(bool post) {
        std::deque<std::shared_ptr<HttpRequest>> left;
        std::vector<std::thread> workers;
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            post_ = post;
            left.swap(queue_);
            workers.swap(workers_);
            // Nothing waits on a stalled server: every request in progress ends now.
            for (Active& a : active_) StopOne(a);
        }
        cv_.notify_all();
        watchCv_.notify_all();
        for (auto& w : workers) w.join();
        if (post)
            for (auto& req : left) deliver(std::move(req), Answer{0, "", "client shut down"});
    }

    static void deliver(std::shared_ptr<HttpRequest> req, Answer a);

private:
    void run() {
        for (;;) {
            std::shared_ptr<HttpRequest> req;
            {
                std::unique_lock lock(mutex_);
                cv_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                if (stopping_) return;
                req = std::move(queue_.front());
                queue_.pop_front();
            }
            const auto deadline = std::chrono::steady_clock::now() +
                                  std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                      std::chrono::duration<double>(req->timeoutSeconds()));
            httplib::Client* mine = nullptr;
            Answer a = Perform(
                *req,
                [&](httplib::Client* c) {
                    std::lock_guard lock(mutex_);
                    if (stopping_) return false;
                    mine = c;
                    active_.push_back({c, deadline});
                    return true;
                },
                [&] {
                    std::lock_guard lock(mutex_);
                    auto it = std::find_if(active_.begin(), active_.end(),
                                           [&](const Active& x) { return x.client == mine; });
                    bool stopped = it != active_.end() && it->stopped;
                    if (it != active_.end()) active_.erase(it);
                    return stopped;
                });
            std::lock_guard lock(mutex_);
            if (post_) deliver(std::move(req), std::move(a));
        }
    }

    // Stops requests past their deadline, checking ten times a second; once the pool stops, it
    // stops every request until none is left. (A client's stop only acts on a request that has
    // begun, so it is repeated rather than given once.)
    void watch() {
        std::unique_lock lock(mutex_);
        while (!stopping_ || !active_.empty()) {
            watchCv_.wait_for(lock, std::chrono::milliseconds(stopping_ ? 5 : 100));
            const auto now = std::chrono::steady_clock::now();
            for (Active& a : active_)
                if (stopping_ || now >= a.deadline) StopOne(a);
        }
    }

    static void StopOne(Active& a) {
        a.stopped = true;
        a.client->stop();
    }

    std::mutex mutex_;
    std::condition_variable cv_;
    // The watchdog's own, so a new request's wake-up always reaches a worker.
    std::condition_variable watchCv_;
    std::deque<std::shared_ptr<HttpRequest>> queue_;
    std::vector<std::thread> workers_;
    std::vector<Active> active_;
    bool stopping_ = false;
    bool post_ = true;
};

Pool& ThePool() {
    static Pool pool;
    return pool;
}

const char* MethodName(HttpRequest::Method m) {
    return m == HttpRequest::Method::Get ? "GET" : "POST";
}

float CheckTimeout(float t, const std::string& url) {
    if (std::isfinite(t) && t > 0.0f) return t;
    Log::Warning("HTTP: bad timeout ", t, " for ", url, "; using 10 s");
    return 10.0f;
}

}  // namespace

void Pool::deliver(std::shared_ptr<HttpRequest> req, Answer a) {
    MainThread::Post([req = std::move(req), a = std::move(a)]() mutable {
        --gInFlight;
        if (!a.error.empty())
            Log::Warning("HTTP: ", MethodName(req->method()), " ", req->url(), " failed: ", a.error);
        else if (a.code < 200 || a.code >= 300)
            Log::Info("HTTP: ", MethodName(req->method()), " ", req->url(), " answered ", a.code);
        HttpRequestAccess::Deliver(*req, a.code, std::move(a.text), std::move(a.error));
    });
}

std::shared_ptr<HttpRequest> HttpRequest::Answered(const std::string& url, int code, std::string text,
                                                   std::string error) {
    std::shared_ptr<HttpRequest> req(new HttpRequest());
    req->url_ = url;
    req->Deliver(code, std::move(text), std::move(error));
    return req;
}

void HttpRequest::Deliver(int code, std::string text, std::string error) {
    code_ = code;
    text_ = std::move(text);
    error_ = std::move(error);
    done_ = true;
    if (callback_) {
        // The callback may drop the last other reference to this request.
        Callback cb = std::move(callback_);
        callback_ = nullptr;
        try {
            cb(*this);
        } catch (const std::exception& e) {
            Log::Error("HTTP: callback for ", url_, " threw: ", e.what());
        }
    }
}

std::shared_ptr<HttpRequest> HttpClient::Get(const std::string& url, float timeoutSeconds,
                                             HttpRequest::Callback callback, HttpRequest::Headers headers) {
    std::shared_ptr<HttpRequest> req(new HttpRequest());
    req->method_ = HttpRequest::Method::Get;
    req->url_ = url;
    req->timeout_ = CheckTimeout(timeoutSeconds, url);
    req->callback_ = std::move(callback);
    req->headers_ = std::move(headers);
    ++gInFlight;
    ThePool().submit(req);
    return req;
}

std::shared_ptr<HttpRequest> HttpClient::Post(const std::string& url, const std::string& body,
                                              const std::string& contentType, float timeoutSeconds,
                                              HttpRequest::Callback callback, HttpRequest::Headers headers) {
    std::shared_ptr<HttpRequest> req(new HttpRequest());
    req->method_ = HttpRequest::Method::Post;
    req->url_ = url;
    req->body_ = body;
    req->contentType_ = body.empty() ? "" : contentType;
    req->timeout_ = CheckTimeout(timeoutSeconds, url);
    req->callback_ = std::move(callback);
    req->headers_ = std::move(headers);
    ++gInFlight;
    ThePool().submit(req);
    return req;
}

int HttpClient::InFlight() {
    return gInFlight.load();
}

void HttpClient::Shutdown() {
    ThePool().stop(true);
}

}  // namespace zr
