// Which adapter serves (the command line, the stored choice, the run's default) and the real
// connectivity question against a loopback server: an answer of any kind is online, no answer
// within the deadline is offline, and a burst of checks shares one request.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "AdsFixture.h"
#include "engine/platform/PlayerPrefs.h"
#include "prefs/LoopbackServer.h"
#include "services/AdsStandIn.h"
#include "services/Connectivity.h"
#include "support/GameProcess.h"

namespace zr::test {
namespace {

// Boots the game scene once for each mix of override, stored choice and default, and checks that a
// single adapter ends up in use; the option itself is tried on a separate game process. The
// connectivity tests call Ask, whose callbacks append to the shared answers vector, and then
// Answers, which runs frames until enough of them have arrived. Connectivity keeps its result and
// its override between checks, so both are cleared before a test that has to reach a server. The
// address must be stored before the first Ask.
class AdapterChoiceTest : public AdsFixture {};

TEST_F(AdapterChoiceTest, TheCommandLineThenTheStoreThenTheRunsDefaultChoose) {
    struct Case {
        const char* name;
        const char* override;
        const char* stored;  // null: nothing stored
        const char* runDefault;
        const char* chosen;
    };
    const Case cases[] = {
        {"nothing said: the stand-in", "", nullptr, "", "standin"},
        {"a window's default", "", nullptr, "house", "house"},
        {"the stored choice beats the default", "", "standin", "house", "standin"},
        {"an unreadable stored choice is ignored", "", "network", "house", "house"},
        {"the command line beats the store", "house", "standin", "standin", "house"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The store outlives a boot, so a case with nothing stored has to delete the key below, or
        // it would inherit the choice of the case before it.
        FrameLoop::ResetWorld();
        MasterControl::Reset();
        if (c.stored)
            PlayerPrefs::SetString(MasterAdsController::kAdapterKey, c.stored);
        else
            PlayerPrefs::DeleteKey(MasterAdsController::kAdapterKey);
        MasterAdsController::SetDefaultAdapter(c.runDefault);
        // The only case with an override is the last one, so no other case relies on the override
        // being cleared.
        if (*c.override) MasterAdsController::SetAdapterOverride(c.override);
        Boot();
        MasterAdsController* controller = pacing();
        ASSERT_TRUE(controller);
        ASSERT_EQ(controller->adsControllers.size(), 1u);
        EXPECT_STREQ(controller->adsControllers[0]->AdapterName(), c.chosen);
        // The other adapter's object is switched off.
        for (const auto& child : controller->gameObject()->children()) {
            // Matches by object name, so any further child of the controller's object would also
            // be expected to be inactive.
            bool isChosen =
                std::string(child->name()) == (std::string(c.chosen) == "house" ? "House" : "StandIn");
            EXPECT_EQ(child->activeSelf(), isChosen) << child->name();
        }
    }
}

// Runs the game as its own process, because the exit status and the printed line are what is
// checked: 2 for a refused name, 0 for a normal run.
TEST(AdapterOptionTest, TheCommandLineNamesAnAdapterOrIsRefused) {
    Ran bad = RunGame("--headless --ads network --frames 1");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.output.find("--ads wants house or standin, got network"), std::string::npos) << bad.output;
    Ran house = RunGame("--headless --ads house --frames 5");
    EXPECT_EQ(house.status, 0) << house.output;
    EXPECT_NE(house.output.find("ADS: 1 adapter(s): house"), std::string::npos) << house.output;
}

class ConnectivityTest : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        Connectivity::Reset();
        // With an override in place a check is answered without a request, and the server tests
        // would prove nothing.
        Connectivity::SetOverride(std::nullopt);
    }
    // Runs frames (real time passing) until every callback asked so far has answered.
    std::vector<bool> Answers(int expected, double realSeconds = 5) {
        // Measured on the steady clock, since the server and the request deadline run in real
        // time. The expected count is the total since the last clear, not the number of new
        // answers. On a timeout the shorter vector is returned, so a lost callback fails the
        // comparison instead of hanging the test.
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (static_cast<int>(answers.size()) < expected && std::chrono::steady_clock::now() < until) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return answers;
    }
    void Ask() {
        Connectivity::Check([this](bool online) { answers.push_back(online); });
    }
    std::vector<bool> answers;
};

TEST_F(ConnectivityTest, AnyAnswerIsOnlineAndASecondCheckReusesIt) {
    LoopbackServer server;
    int hits = 0;
    // A 404 is used on purpose: the status must not matter, only that something answered.
    server.server().Get("/", [&](const httplib::Request&, httplib::Response& res) {
        ++hits;
        res.status = 404;
    });
    ASSERT_TRUE(server.Start());
    PlayerPrefs::SetString(Connectivity::kAddressKey, server.Url("/"));
    Ask();
    Ask();
    // Both checks are still waiting here; it takes frames to deliver their answers.
    EXPECT_TRUE(answers.empty()) << "never inside the call";
    EXPECT_EQ(Answers(2), (std::vector<bool>{true, true}));
    Ask();
    EXPECT_EQ(Answers(3), (std::vector<bool>{true, true, true}));
    // Three checks, one request: the second joined the first while it was pending, the third
    // reused its result. The server's own count confirms it.
    EXPECT_EQ(Connectivity::RequestsSent(), 1);
    EXPECT_EQ(hits, 1);
}

TEST_F(ConnectivityTest, NoServerOrASilentOneIsOfflineWithinTheDeadline) {
    int port = 0;
    {
        // Starting a server and letting the block destroy it leaves a port number on which nothing
        // listens any more.
        LoopbackServer gone;
        ASSERT_TRUE(gone.Start());
        port = gone.port();
    }
    PlayerPrefs::SetString(Connectivity::kAddressKey, "http://127.0.0.1:" + std::to_string(port) + "/");
    Ask();
    EXPECT_EQ(Answers(1), std::vector<bool>{false}) << "refused";

    LoopbackServer silent;
    silent.server().Get("/", [](const httplib::Request&, httplib::Response& res) {
        // Longer than the 2700 ms allowed below, so a check that waited for this 200 would fail on
        // both the time and the value.
        std::this_thread::sleep_for(std::chrono::milliseconds(2800));
        res.status = 200;
    });
    ASSERT_TRUE(silent.Start());
    // Drops the refused result, which the next check could otherwise reuse without asking the
    // silent server.
    Connectivity::Reset();
    Connectivity::SetOverride(std::nullopt);
    PlayerPrefs::SetString(Connectivity::kAddressKey, silent.Url("/"));
    answers.clear();
    auto asked = std::chrono::steady_clock::now();
    Ask();
    // The 4 s limit outlasts the server's 2.8 s, so a late true would still be collected and seen.
    EXPECT_EQ(Answers(1, 4), std::vector<bool>{false});
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::milliseconds(2700))
        << "answered by the deadline, not by the server";
}

TEST_F(ConnectivityTest, TheOnlineSwitchOverridesTheNetworkAndReachesTheFacade) {
    // No server at all: only the forced answer can say online.
    PlayerPrefs::SetString(Connectivity::kAddressKey, "http://127.0.0.1:9/");
    MasterControl::SetStandIn({AdsStandIn::Reward::Earned, true});
    BootWith("standin");
    std::vector<bool> seen;
    ads()->CheckInternet([&](bool online) { seen.push_back(online); }, false);
    // Flipped before any frame has run: the first check must still answer true, so an answer is
    // settled when it is asked for.
    MasterControl::SetStandIn({AdsStandIn::Reward::Earned, false});
    ads()->CheckInternet([&](bool online) { seen.push_back(online); }, false);
    Frames(2);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_EQ(Connectivity::RequestsSent(), 0);
}

}  // namespace
}  // namespace zr::test
