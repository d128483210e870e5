/*
 * Drives the HTTP client against a real server on the loopback interface and checks when and how
 * its answers reach the caller. The fixture adds its routes before the server starts listening.
 * The tests then start requests and run frames until they report done, because a finished transfer
 * only waits in the main-thread queue until a frame delivers it. Two routes provoke timeouts in
 * different ways, one by staying silent and one by sending bytes without end. The same server also
 * stands in for a remote asset folder.
 */
#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "engine/platform/HttpClient.h"
#include "engine/platform/StreamingAssets.h"
#include "engine/scene/FrameLoop.h"
#include "engine/time/MainThread.h"
#include "prefs/LoopbackServer.h"
#include "prefs/PrefsFixture.h"

namespace zr::test {
namespace {

class HttpClientTest : public PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        auto& s = srv.server();
        s.Get("/hello",
              [](const httplib::Request&, httplib::Response& res) { res.set_content("hi", "text/plain"); });
        s.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            std::string type =
                req.has_header("Content-Type") ? req.get_header_value("Content-Type") : "(none)";
            res.set_content(type + "|" + req.body, "text/plain");
        });
        // Its 1500 ms delay is longer than both the 0.3 s timeout and the 1400 ms limit in
        // FailuresAreAnsweredToo, so a client that waited for the real answer would fail there.
        s.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            res.set_content("late", "text/plain");
        });
        // One byte every 100 ms, for ever (until the test ends): no read ever times out.
        s.Get("/trickle", [this](const httplib::Request&, httplib::Response& res) {
            // A false return ends the chunked answer. That happens when the client has gone and
            // the write fails, or within about 100 ms of ending_ being set.
            res.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink& sink) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                return !ending_ && sink.write("x", 1);
            });
        });
        s.Get("/lang/EN_Language_Data.json", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"items":[]})", "application/json");
        });
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
        // server that is not listening.
        ASSERT_TRUE(srv.Start());
    }
    // Waits (in real time, without running frames) until an answer is queued for the main thread.
    static bool AnswerQueued() {
        // Gives up after 4000 sleeps of at least 1 ms each. The count is read again for the
        // result, so running out of time shows as false.
        for (int i = 0; i < 4000 && MainThread::Pending() == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return MainThread::Pending() > 0;
    }
    static bool RunUntilDone(const HttpRequest& r) {
        return RunFramesUntil([&] { return r.done(); });
    }
    void TearDown() override {
        // Set before the base class cleans up, so that a trickle handler still running ends at its
        // next chunk.
        ending_ = true;
        PrefsFixture::TearDown();
    }
    // Written by the test thread and read by server threads, hence atomic. It is declared before
    // srv because members are destroyed in reverse order: the flag must outlive the server whose
    // handlers read it.
    std::atomic<bool> ending_{false};
    LoopbackServer srv;
};

}  // namespace

TEST_F(HttpClientTest, AnswersArriveOnTheMainThreadAtTheNextFrame) {
    const auto mainThread = std::this_thread::get_id();
    std::thread::id callbackThread;
    auto req = HttpClient::Get(srv.Url("/hello"), 4.0f,
                               [&](const HttpRequest&) { callbackThread = std::this_thread::get_id(); });
    EXPECT_FALSE(req->done());
    ASSERT_TRUE(AnswerQueued());
    // The answer waits for the frame loop.
    EXPECT_FALSE(req->done());
    // A request counts as in flight until its answer is delivered, not just until the transfer
    // ends: 1 here with the answer queued, 0 after the frame.
    EXPECT_EQ(HttpClient::InFlight(), 1);
    FrameLoop::RunFrame(1.0 / 60.0);
    ASSERT_TRUE(req->done());
    EXPECT_EQ(callbackThread, mainThread);
    EXPECT_EQ(req->responseCode(), 200);
    EXPECT_EQ(req->text(), "hi");
    EXPECT_TRUE(req->succeeded());
    EXPECT_EQ(HttpClient::InFlight(), 0);
}

TEST_F(HttpClientTest, PostSendsItsBodyWithItsContentTypeAndNoneWithoutABody) {
    auto withBody = HttpClient::Post(srv.Url("/echo"), R"({"a":1})", "application/json", 4.0f);
    // With an empty body the content type passed in is not sent, so /echo answers "(none)" before
    // the bar and nothing after it.
    auto empty = HttpClient::Post(srv.Url("/echo"), "", "application/json", 4.0f);
    ASSERT_TRUE(RunUntilDone(*withBody));
    ASSERT_TRUE(RunUntilDone(*empty));
    EXPECT_EQ(withBody->text(), R"(application/json|{"a":1})");
    EXPECT_EQ(empty->text(), "(none)|");
    EXPECT_EQ(empty->responseCode(), 200);
}

TEST_F(HttpClientTest, FailuresAreAnsweredToo) {
    // A code of 0 means that no HTTP status came back, and then error() must hold a text. The 404
    // is a complete answer: its error stays empty although succeeded() is false.
    struct Case {
        std::string url;
        float timeout;
        int code;
        bool transportError;
    };
    const Case cases[] = {
        {srv.Url("/missing"), 4.0f, 404, false}, {srv.Url("/slow"), 0.3f, 0, true},
        {"ftp://127.0.0.1/file", 4.0f, 0, true}, {"http://", 4.0f, 0, true},
        {"http://127.0.0.1:1/", 4.0f, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const auto start = std::chrono::steady_clock::now();
        auto req = HttpClient::Get(c.url, c.timeout);
        ASSERT_TRUE(RunUntilDone(*req));
        EXPECT_EQ(req->responseCode(), c.code);
        EXPECT_FALSE(req->succeeded());
        EXPECT_EQ(!req->error().empty(), c.transportError) << req->error();
        // The limit also covers the malformed and unreachable addresses, which have to fail early
        // instead of using up their 4 s timeout.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1400));
    }
}

TEST_F(HttpClientTest, ACoroutineCanWaitForAnAnswer) {
    std::string got;
    int steps = 0;
    // The captures live in the lambda object, not in the coroutine frame, so the lambda needs a
    // name that lasts until the coroutine has finished. Calling a temporary lambda would leave the
    // resumed half with dangling references.
    auto routine = [&]() -> Coroutine {
        auto req = HttpClient::Get(srv.Url("/hello"), 4.0f);
        ++steps;
        co_await req->Wait();
        got = req->text();
        ++steps;
    };
    StartUnowned(routine());
    // The coroutine runs at once up to its co_await, so the first step is counted before any frame
    // has run.
    EXPECT_EQ(steps, 1);
    ASSERT_TRUE(RunFramesUntil([&] { return steps == 2; }));
    EXPECT_EQ(got, "hi");
}

TEST_F(HttpClientTest, StreamingAssetsReadLocalFilesAtOnceAndRemoteOnesOverHttp) {
    std::ofstream(dir() + "/EN_Language_Data.json") << R"({"items":[{"key":"a","value":"b"}]})";
    StreamingAssets::SetPath(dir() + "/");
    const std::string local = StreamingAssets::Combine("EN_Language_Data.json");
    EXPECT_EQ(local, dir() + "/EN_Language_Data.json");
    EXPECT_FALSE(StreamingAssets::IsRemote(local));
    // A local read is complete on return, with no frame run, and so is the read of a missing file
    // below, which differs only in succeeded().
    auto read = StreamingAssets::Read(local);
    ASSERT_TRUE(read->done());
    EXPECT_EQ(read->text(), R"({"items":[{"key":"a","value":"b"}]})");
    auto missing = StreamingAssets::Read(StreamingAssets::Combine("KOR_Language_Data.json"));
    ASSERT_TRUE(missing->done());
    EXPECT_FALSE(missing->succeeded());

    // This base has no trailing slash, unlike the local one above. The fetch can only match the
    // /lang/EN_Language_Data.json route if Combine puts the slash in.
    StreamingAssets::SetPath(srv.Url("/lang"));
    const std::string remote = StreamingAssets::Combine("EN_Language_Data.json");
    ASSERT_TRUE(StreamingAssets::IsRemote(remote));
    auto fetched = StreamingAssets::Read(remote, 4.0f);
    EXPECT_FALSE(fetched->done());
    ASSERT_TRUE(RunUntilDone(*fetched));
    EXPECT_EQ(fetched->text(), R"({"items":[]})");
}

}  // namespace zr::test

namespace zr::test {

// A server that trickles its answer is cut off at the request's own timeout, and shutting down
// ends a stalled request at once.
TEST_F(HttpClientTest, ATricklingAnswerEndsAtTheTimeoutAndShutdownWaitsForNone) {
    auto t0 = std::chrono::steady_clock::now();
    auto r = HttpClient::Get(srv.Url("/trickle"), 0.6f);
    ASSERT_TRUE(RunUntilDone(*r));
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_FALSE(r->succeeded());
    EXPECT_NE(r->error().find("stopped"), std::string::npos) << r->error();
    EXPECT_LT(took, 1.5);

    auto stalled = HttpClient::Get(srv.Url("/trickle"), 60.0f);
    // Gives the request time to connect and receive a few bytes, so that Shutdown meets a transfer
    // in progress.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    t0 = std::chrono::steady_clock::now();
    HttpClient::Shutdown();
    took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_LT(took, 0.5);
    // Even after Shutdown the interrupted request is completed through the frame loop, as a
    // failure, so code waiting on it is not left hanging.
    ASSERT_TRUE(RunUntilDone(*stalled));
    EXPECT_FALSE(stalled->succeeded());
}

}  // namespace zr::test
