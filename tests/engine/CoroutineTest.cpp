// Resumable sequences and delayed calls: when they run, what stops them, and that they keep time.

#include <gmock/gmock.h>

#include "TestComponents.h"
#include "engine/time/Coroutine.h"
#include "engine/time/Invoker.h"
#include "engine/time/Time.h"
#include "support/SceneFixture.h"

using namespace zr;
using namespace zr::test;
using ::testing::ElementsAre;

namespace {

// Each test starts with a host that has already been through its first frame, so its Start is over
// and the journal is empty.
class CoroutineTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Journal().clear();
        host = GameObject::Create("Host")->AddComponent<Recorder>();
        // Set before the frame below, or the per-frame calls would fill the journal in every test.
        host->quietFrames = true;
        Frame();
        // Drops the host's own Awake, OnEnable and Start entries.
        Journal().clear();
    }
    Recorder* host = nullptr;
    std::vector<std::string> steps;
};

TEST_F(CoroutineTest, FirstLegRunsAtOnceAndAZeroWaitResumesNextFrame) {
    // A lambda coroutine reaches its captures through the closure object, so the closure is kept
    // in a local that outlives the frames run below.
    auto routine = [this]() -> Coroutine {
        steps.push_back("a");
        co_await WaitForSeconds{0};
        steps.push_back("b");
        co_await NextFrame{};
        steps.push_back("c");
    };
    CoroutineHandle h = host->StartCoroutine(routine());
    EXPECT_THAT(steps, ElementsAre("a"));
    EXPECT_TRUE(h.IsRunning());
    Frame();
    EXPECT_THAT(steps, ElementsAre("a", "b"));
    Frame();
    EXPECT_THAT(steps, ElementsAre("a", "b", "c"));
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(CoroutineTest, GameTimeWaitsStandStillAtTimeScaleZeroWhileRealTimeWaitsRun) {
    bool game = false, real = false;
    // This closure is a temporary that dies with the statement. The coroutine therefore captures
    // nothing and takes the flag as a reference parameter, which is kept in its own frame.
    host->StartCoroutine([](bool& flag) -> Coroutine {
        co_await WaitForSeconds{0.5f};
        flag = true;
    }(game));
    host->StartCoroutine([](bool& flag) -> Coroutine {
        co_await WaitForSecondsRealtime{0.5f};
        flag = true;
    }(real));
    Time::setTimeScale(0);
    Seconds(1.0);
    EXPECT_FALSE(game);
    EXPECT_TRUE(real);
    Time::setTimeScale(1);
    // The time spent at scale 0 did not count, so the full 0.5 s is still to be waited.
    Seconds(0.5);
    EXPECT_TRUE(game);
}

TEST_F(CoroutineTest, DeactivationStopsButDisablingTheComponentDoesNot) {
    int ticks = 0;
    auto counter = [](int& n) -> Coroutine {
        for (;;) {
            ++n;
            co_await NextFrame{};
        }
    };
    CoroutineHandle h = host->StartCoroutine(counter(ticks));
    host->setEnabled(false);
    Frames(3);
    // The first leg ran inside StartCoroutine and each of the three frames added one: 1 + 3 = 4.
    EXPECT_EQ(ticks, 4);
    EXPECT_TRUE(h.IsRunning());
    host->gameObject()->SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    // Starting on an inactive object does nothing.
    EXPECT_FALSE(host->StartCoroutine(counter(ticks)).IsRunning());
    host->gameObject()->SetActive(true);
    Frames(2);
    // Still 4: reactivation does not revive the stopped sequence, and the one refused while
    // inactive did not even run its first leg.
    EXPECT_EQ(ticks, 4);
}

TEST_F(CoroutineTest, DestroyingTheOwnerEndsItsSequencesButUnownedOnesGoOn) {
    int owned = 0, unowned = 0;
    auto counter = [](int& n) -> Coroutine {
        for (;;) {
            co_await NextFrame{};
            ++n;
        }
    };
    host->StartCoroutine(counter(owned));
    // With no owning object to end it, this sequence runs until Stop is called on its handle.
    CoroutineHandle free = StartUnowned(counter(unowned));
    Frame();
    GameObject::Destroy(host->gameObject());
    Frames(2);
    EXPECT_EQ(owned, 2);  // the frame of the Destroy call still ran it
    EXPECT_EQ(unowned, 3);
    EXPECT_TRUE(free.IsRunning());
    Coroutines::Stop(free);
    EXPECT_FALSE(free.IsRunning());
}

TEST_F(CoroutineTest, StopFromInsideAndNestedSequences) {
    auto inner = [this]() -> Coroutine {
        steps.push_back("inner-start");
        co_await NextFrame{};
        steps.push_back("inner-end");
    };
    auto outer = [this, inner]() -> Coroutine {
        // An awaited sequence starts at once, which is why "inner-start" is there before any
        // frame. The outer one continues when the inner one has finished.
        co_await inner();
        steps.push_back("outer-after");
        host->StopAllCoroutines();  // stops itself: the rest never runs
        // StopAllCoroutines returns normally into the running body, so the stop shows only at this
        // suspension.
        co_await NextFrame{};
        steps.push_back("never");
    };
    host->StartCoroutine(outer());
    EXPECT_THAT(steps, ElementsAre("inner-start"));
    Frames(3);
    EXPECT_THAT(steps, ElementsAre("inner-start", "inner-end", "outer-after"));
    EXPECT_EQ(Coroutines::RunningCount(), 0);
}

TEST_F(CoroutineTest, PredicatesEventsAndEndOfFrame) {
    bool gate = false;
    host->StartCoroutine([](bool& g, std::vector<std::string>& s) -> Coroutine {
        co_await WaitUntil{[&g] { return g; }};
        s.push_back("gate");
        // An event is matched by the sender's address and the name together. Here g refers to
        // gate, so &g equals the &gate that is raised below.
        co_await WaitForEvent{&g, "fire"};
        s.push_back("event");
        co_await WaitForEndOfFrame{};
        s.push_back("eof");
    }(gate, steps));
    Frames(2);
    EXPECT_TRUE(steps.empty());
    gate = true;
    Frame();
    EXPECT_THAT(steps, ElementsAre("gate"));
    Coroutines::RaiseEvent(&gate, "other");
    Frame();
    EXPECT_THAT(steps, ElementsAre("gate"));
    // The wait sees the event in the frame that follows, not inside this call.
    Coroutines::RaiseEvent(&gate, "fire");
    Frame();
    // The event resumes in the frame's sequence pass and the end-of-frame wait at its very end.
    EXPECT_THAT(steps, ElementsAre("gate", "event", "eof"));
}

TEST_F(CoroutineTest, RepeatedWaitsDoNotDrift) {
    // Every 0.5 s for 10 s: 20 ticks, each within a frame of its ideal time, not sliding later.
    std::vector<double> at;
    host->StartCoroutine([](std::vector<double>& out) -> Coroutine {
        for (int i = 0; i < 20; ++i) {
            co_await WaitForSeconds{0.5f};
            out.push_back(Time::time());
        }
    }(at));
    Seconds(10.1);
    ASSERT_EQ(at.size(), 20u);
    for (size_t i = 0; i < at.size(); ++i) {
        // The sequence starts after the one frame of SetUp, at 1/60 s. The first tick is therefore
        // due at about 0.517 s and the twentieth at about 10.017 s, within the 10.1 s run above.
        // The allowed lateness is one frame for each tick, so lateness that added up from wait to
        // wait would fail.
        double ideal = 1.0 / 60.0 + 0.5 * static_cast<double>(i + 1);
        EXPECT_GE(at[i], ideal - 1e-6);
        EXPECT_LT(at[i], ideal + 1.0 / 60.0 + 1e-6) << "tick " << i;
    }
}

TEST_F(CoroutineTest, DelayedCallsByNameSurviveDeactivationAndEndOnCancelOrDestroy) {
    host->Invoke("Ping", 0.1f);
    host->InvokeRepeating("Tick", 0.2f, 0.3f);
    EXPECT_TRUE(host->IsInvoking("Ping"));
    host->gameObject()->SetActive(false);
    Seconds(0.25);
    // After 0.25 s Ping has run at 0.1 and Tick once at 0.2. The next Tick is due at 0.5, which
    // the following 0.3 s covers.
    EXPECT_THAT(Journal(), ElementsAre("Host:OnDisable", "Host:Ping", "Host:Tick"));
    EXPECT_FALSE(host->IsInvoking("Ping"));
    Seconds(0.3);
    EXPECT_EQ(JournalOf("Host:Tick").size(), 2u);
    host->CancelInvoke("Tick");
    Seconds(1);
    EXPECT_EQ(JournalOf("Host:Tick").size(), 2u);

    host->InvokeRepeating("Ping", 0.1f, 0.1f);
    GameObject::Destroy(host->gameObject());
    Seconds(1);
    // The object goes at the end of the first frame, before the 0.1 s delay is over, so the one
    // entry is from the earlier Ping.
    EXPECT_EQ(JournalOf("Host:Ping").size(), 1u);
    EXPECT_EQ(Invoker::PendingCount(), 0);
}

TEST_F(CoroutineTest, UnknownOperationIsReportedNotCalled) {
    LogCapture log;
    // Reported when the call is made: no frame runs before the log is checked.
    host->Invoke("NoSuchThing", 0.0f);
    EXPECT_TRUE(log.contains("NoSuchThing"));
    EXPECT_FALSE(host->IsInvoking());
    CallArg arg = CallArg::String("x");
    // The result is true because the operation's name was found, even though it did not run.
    EXPECT_TRUE(host->CallOperation("Add", arg));  // wrong argument kind: reported, not called
    EXPECT_TRUE(log.contains("wrong kind"));
    EXPECT_TRUE(JournalOf("Host:Add").empty());
}

}  // namespace
