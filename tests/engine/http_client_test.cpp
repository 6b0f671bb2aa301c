// The engine's HTTP GET: outcomes by answer, the frame loop running on while a server is slow,
// several requests finishing in any order, and requests outliving the routines and the runtime.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "engine/task/Task.h"
#include "tests/support/LoopbackHttpServer.h"

namespace Engine {
namespace {

using ZorelTest::LoopbackHttpServer;
// Requests go to a real server on the loopback address while the tests run Runtime frames until a
// condition holds, then read the result, status, body or error. In the fixture, the path asked for
// tells the server how to answer: with a given status, a body of a given size, or an answer held
// back until ReleaseHeld. Holding an answer keeps a request open for as long as a test needs to
// run other requests, destroy the waiting component or reach a timeout. The last test does without
// the fixture because it must end the Runtime while its server lives on.
constexpr double DT = 1.0 / 60.0;
// Loopback answers take real time while frames take none; the bound only stops a broken test.
constexpr int FRAME_BOUND = 5'000'000;

class HttpClientTest : public ::testing::Test {
  protected:
    // Runs frames until `done`; returns whether it came true.
    bool RunUntil(const std::function<bool()>& done) {
        // The condition is tested before each frame, so one that already holds costs no frame.
        for (int i = 0; i < FRAME_BOUND && !done(); ++i) {
            rt.Frame(DT);
            std::this_thread::yield();  // let the server thread answer
        }
        // Asked once more, so a condition met by the very last frame still counts.
        return done();
    }
    Runtime rt;
    LoopbackHttpServer server{[](const std::string& target) {
        LoopbackHttpServer::Response r;
        // "/status/" is 8 characters long, so "/status/404" leaves "404" to parse.
        if (target.starts_with("/status/")) r.Status = std::stoi(target.substr(8));
        r.Held = target.starts_with("/slow");
        r.Body = "answer to " + target;
        // The number lies between the 7 characters of "/bytes/" and the next slash: in
        // "/bytes/1000/sized" that slash is at index 11, so 11 - 7 = 4 characters, "1000", are
        // read.
        if (target.starts_with("/bytes/"))
            r.Body.assign(std::stoul(target.substr(7, target.find('/', 7) - 7)), 'x');
        r.Unsized = target.ends_with("/unsized");
        return r;
    }};
};

TEST_F(HttpClientTest, OutcomeFollowsTheAnswerStatus) {
    struct Case {
        std::string Path;
        HttpResult Result;
        long Status;
    };
    // The rows 399 and 400 pin the boundary: below 400 the answer is a success, from 400 on a
    // protocol error that still carries its status and body.
    for (const auto& c :
         {Case{"/status/200", HttpResult::Success, 200}, Case{"/status/204", HttpResult::Success, 204},
          Case{"/status/399", HttpResult::Success, 399}, Case{"/status/400", HttpResult::ProtocolError, 400},
          Case{"/status/404", HttpResult::ProtocolError, 404},
          Case{"/status/500", HttpResult::ProtocolError, 500}}) {
        auto request = HttpClient::Get(server.BaseAddress() + c.Path);
        ASSERT_TRUE(RunUntil([&] { return request->IsDone(); })) << c.Path;
        EXPECT_EQ(request->Result(), c.Result) << c.Path;
        EXPECT_EQ(request->StatusCode(), c.Status) << c.Path;
        // A 204 answer has no content by definition, so the text the handler set is not expected
        // to arrive.
        if (c.Status != 204) {
            EXPECT_EQ(request->Body(), "answer to " + c.Path);
        }
    }
}

TEST_F(HttpClientTest, AnAwaitingRoutineResumesInTheUpdateStepWithTheAnswer) {
    std::string body;
    std::int64_t frame = -1;
    // The coroutine reaches its captures through the lambda object, so the lambda is a named local
    // that lives as long as the task does.
    auto routine = [&]() -> Task<> {
        auto request = HttpClient::Get(server.BaseAddress() + "/v4/x?key=k&y=%20");
        co_await request->Completion();
        body = request->Body();
        frame = Time::FrameCount();
    };
    auto task = routine();
    EXPECT_FALSE(task.IsDone());  // sending never completes a request inside the call
    ASSERT_TRUE(RunUntil([&] { return task.IsDone(); }));
    EXPECT_EQ(body, "answer to /v4/x?key=k&y=%20");
    EXPECT_GT(frame, 0);
    // The server must see the target just as it was written: the query kept, and %20 neither
    // decoded nor escaped a second time.
    EXPECT_EQ(server.Targets(), (std::vector<std::string>{"/v4/x?key=k&y=%20"}));
}

TEST_F(HttpClientTest, NoListenerIsAConnectionError) {
    auto request =
        HttpClient::Get("http://127.0.0.1:" + std::to_string(LoopbackHttpServer::ClosedPort()) + "/x");
    ASSERT_TRUE(RunUntil([&] { return request->IsDone(); }));
    EXPECT_EQ(request->Result(), HttpResult::ConnectionError);
    // No answer came, so there is no status to report and it reads as 0.
    EXPECT_EQ(request->StatusCode(), 0);
    EXPECT_FALSE(request->Error().empty());
}

TEST_F(HttpClientTest, SchemesOtherThanHttpAreRefused) {
    // A refused scheme still yields a request that finishes, so callers handle it like any failed
    // connection. The empty body shows that nothing was read from the local file.
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/", "gopher://127.0.0.1/"}) {
        auto request = HttpClient::Get(url);
        ASSERT_TRUE(RunUntil([&] { return request->IsDone(); })) << url;
        EXPECT_EQ(request->Result(), HttpResult::ConnectionError) << url;
        EXPECT_TRUE(request->Body().empty()) << url;
    }
}

TEST_F(HttpClientTest, FramesRunOnWhileAnAnswerIsHeldAndRequestsFinishInAnyOrder) {
    auto slow = HttpClient::Get(server.BaseAddress() + "/slow");
    // The slow request must have reached the server before the fast one is sent, or the order in
    // which they finish would prove nothing.
    ASSERT_TRUE(RunUntil([&] { return server.HeldCount() == 1; }));
    auto fast = HttpClient::Get(server.BaseAddress() + "/fast");
    ASSERT_TRUE(RunUntil([&] { return fast->IsDone(); }));
    std::int64_t before = Time::FrameCount();
    for (int i = 0; i < 120; ++i) rt.Frame(DT);
    EXPECT_EQ(Time::FrameCount(), before + 120);
    EXPECT_FALSE(slow->IsDone());
    // The fast request has finished and no longer counts, leaving the held one.
    EXPECT_EQ(HttpClient::Current().InFlight(), 1u);

    server.ReleaseHeld();
    ASSERT_TRUE(RunUntil([&] { return slow->IsDone(); }));
    EXPECT_EQ(slow->Result(), HttpResult::Success);
    EXPECT_EQ(slow->Body(), "answer to /slow");
    EXPECT_EQ(HttpClient::Current().InFlight(), 0u);
}

TEST_F(HttpClientTest, AnAnswerOverTheSizeCapIsAConnectionErrorWithoutItsBody) {
    HttpLimits limits;
    limits.MaxBodyBytes = 1000;
    // The cap is inclusive: a body of 1000 bytes passes and one of 1001 fails.
    HttpClient::Current().SetLimits(limits);
    struct Case {
        std::string Path;
        HttpResult Result;
    };
    // A declared length is refused before reading; an undeclared one is cut off while it streams in.
    for (const auto& c :
         {Case{"/bytes/1000/sized", HttpResult::Success}, Case{"/bytes/1000/unsized", HttpResult::Success},
          Case{"/bytes/1001/sized", HttpResult::ConnectionError},
          Case{"/bytes/500000/unsized", HttpResult::ConnectionError}}) {
        auto request = HttpClient::Get(server.BaseAddress() + c.Path);
        ASSERT_TRUE(RunUntil([&] { return request->IsDone(); })) << c.Path;
        EXPECT_EQ(request->Result(), c.Result) << c.Path;
        if (c.Result == HttpResult::Success) {
            EXPECT_EQ(request->Body().size(), 1000u) << c.Path;
        } else {
            // The expected text is built from the same limits, so it follows the cap if that
            // changes.
            EXPECT_EQ(request->Error(), HttpTooLargeText(limits)) << c.Path;
            EXPECT_TRUE(request->Body().empty()) << c.Path;
        }
    }
}

TEST_F(HttpClientTest, AServerThatNeverAnswersEndsAsAConnectionErrorAtTheTimeout) {
    HttpLimits limits;
    // The held answer is not released in this test, so the timeout has to end the request; a short
    // one keeps the test quick.
    limits.TotalTimeout = std::chrono::milliseconds(150);
    HttpClient::Current().SetLimits(limits);
    auto request = HttpClient::Get(server.BaseAddress() + "/slow");
    ASSERT_TRUE(RunUntil([&] { return request->IsDone(); }));
    EXPECT_EQ(server.HeldCount(), 1u);  // connected and asked: only the answer is missing
    EXPECT_EQ(request->Result(), HttpResult::ConnectionError);
    EXPECT_EQ(request->Error(), HttpTotalTimeoutText(limits));
    EXPECT_EQ(HttpClient::Current().InFlight(), 0u);
}

TEST_F(HttpClientTest, ARoutineOfADestroyedComponentEndsWhileItsRequestFinishesAlone) {
    // Start launches the routine detached, and the wait is tied to the component's destroy token.
    // Destroying the component ends the wait, so the line that sets the flag is not reached.
    struct Fetcher : Component {
        std::string Url;
        bool* Resumed = nullptr;
        void Start() override { Run().Forget(); }
        Task<> Run() {
            auto request = HttpClient::Get(Url);
            co_await request->Completion(DestroyToken());
            *Resumed = true;
        }
    };
    auto* object = GameObject::Create("Fetcher");
    auto* fetcher = object->AddComponent<Fetcher>();
    bool resumed = false;
    // The fields are filled in after AddComponent returns, which works because Start, where they
    // are first needed, runs later, within a frame.
    fetcher->Url = server.BaseAddress() + "/slow";
    fetcher->Resumed = &resumed;
    ASSERT_TRUE(RunUntil([&] { return server.HeldCount() == 1; }));
    // The raw pointer cannot be used once the object is destroyed, while the handle can still be
    // compared and then reads as null.
    Handle<Fetcher> handle(fetcher);
    Object::Destroy(object);
    rt.Frame(DT);
    EXPECT_EQ(handle, nullptr);
    // The answer is let go only after the component is gone; the request must still finish and
    // leave the in-flight count.
    server.ReleaseHeld();
    ASSERT_TRUE(RunUntil([&] { return HttpClient::Current().InFlight() == 0; }));
    // A few more frames give a routine that was wrongly kept the chance to resume and set the
    // flag.
    for (int i = 0; i < 3; ++i) rt.Frame(DT);
    EXPECT_FALSE(resumed);
}

TEST(HttpClientShutdown, ARequestInFlightWhenTheRuntimeEndsReadsAsAConnectionError) {
    LoopbackHttpServer server([](const std::string&) {
        LoopbackHttpServer::Response r;
        r.Held = true;
        return r;
    });
    // Declared outside the inner scope so that the request can still be read after the Runtime is
    // destroyed.
    std::shared_ptr<HttpRequest> request;
    bool resumed = false;
    {
        Runtime rt;
        auto routine = [&]() -> Task<> {
            request = HttpClient::Get(server.BaseAddress() + "/never");
            co_await request->Completion();
            resumed = true;
        };
        routine().Forget();
        // Frames run until the server holds the request, which makes sure it is in flight when the
        // scope closes.
        for (int i = 0; i < FRAME_BOUND && server.HeldCount() == 0; ++i) {
            rt.Frame(DT);
            std::this_thread::yield();
        }
        ASSERT_EQ(server.HeldCount(), 1u);
    }
    EXPECT_FALSE(resumed);
    EXPECT_EQ(request->Result(), HttpResult::ConnectionError);
}

}  // namespace
}  // namespace Engine
