#pragma once
// The game's web client: GET and POST over http and https. Requests run on a small pool of
// worker threads, never on the main thread; answers are handed to the main thread (through
// MainThread, drained at each frame start), where the request is marked done and its callback runs.

#include <memory>
#include <string>

#include "engine/platform/HttpRequest.h"

namespace zr {

class HttpClient {
public:
    // timeoutSeconds bounds the whole request, connection to last byte (> 0; otherwise 10 s).
    // The callback, if any, runs on the main thread once the request is done.
    static std::shared_ptr<HttpRequest> Get(const std::string& url, float timeoutSeconds = 10.0f,
                                            HttpRequest::Callback callback = {},
                                            HttpRequest::Headers headers = {});
    // An empty body is sent without a content type.
    static std::shared_ptr<HttpRequest> Post(const std::string& url, const std::string& body,
                                             const std::string& contentType, float timeoutSeconds = 10.0f,
                                             HttpRequest::Callback callback = {},
                                             HttpRequest::Headers headers = {});
    // Requests handed to the workers whose answers have not been delivered yet.
    static int InFlight();
    // Stops every request in progress and the workers; in-progress and queued requests are
    // answered as failed. Never waits on a stalled server.
    // Called once at exit; the client starts again if used afterwards.
    static void Shutdown();
};

}  // namespace zr
