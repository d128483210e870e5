#pragma once
// One web request and, once answered, its response. HttpClient creates it and runs it on a worker
// thread; the answer is filled in on the main thread, so a coroutine can wait for it:
//   auto req = HttpClient::Get(url, 4.0f);
//   co_await req->Wait();
//   if (req->succeeded()) Use(req->text());

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/time/Coroutine.h"

namespace zr {

class HttpRequest : public std::enable_shared_from_this<HttpRequest> {
public:
    enum class Method { Get, Post };
    using Callback = std::function<void(const HttpRequest&)>;
    // Extra request headers, name and value (never logged: they may carry credentials).
    using Headers = std::vector<std::pair<std::string, std::string>>;

    // What was asked (fixed when the request is made).
    Method method() const { return method_; }
    const std::string& url() const { return url_; }
    const std::string& body() const { return body_; }
    const std::string& contentType() const { return contentType_; }
    float timeoutSeconds() const { return timeout_; }
    const Headers& headers() const { return headers_; }

    // Main thread: true once the answer (a response or a failure) has been delivered.
    bool done() const { return done_; }
    // The HTTP status code; 0 when no response arrived (bad URL, refused, timed out).
    int responseCode() const { return code_; }
    // The response body as received (empty when none).
    const std::string& text() const { return text_; }
    // Why no response arrived; empty when one did.
    const std::string& error() const { return error_; }
    // Answered with a 2xx status.
    bool succeeded() const { return done_ && code_ >= 200 && code_ < 300; }
    // The predicate behind Wait(): holds the request by plain pointer, so the awaiting coroutine
    // keeps its shared_ptr alive across the wait.
    struct DoneCheck {
        const HttpRequest* request;
        bool operator()() const { return request->done(); }
    };
    // A wait for coroutines: `co_await req->Wait();` resumes in the frame the answer arrives.
    WaitUntil<DoneCheck> Wait() const { return WaitUntil<DoneCheck>{DoneCheck{this}}; }

    // A request that is answered at once (used for reads that need no network).
    static std::shared_ptr<HttpRequest> Answered(const std::string& url, int code, std::string text,
                                                 std::string error = "");

private:
    friend class HttpClient;
    // The client's worker pool, which delivers answers.
    friend struct HttpRequestAccess;
    HttpRequest() = default;
    void Deliver(int code, std::string text, std::string error);

    Method method_ = Method::Get;
    std::string url_;
    std::string body_;
    std::string contentType_;
    float timeout_ = 10.0f;
    Headers headers_;
    Callback callback_;

    bool done_ = false;
    int code_ = 0;
    std::string text_;
    std::string error_;
};

}  // namespace zr
