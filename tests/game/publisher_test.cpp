// The publisher bridge's events and log lines, the analytics file, and the interstitial pacing.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "game/publisher/ADSController.h"
#include "game/publisher/JsonlPublisherBackend.h"
#include "tests/game/PlayFixture.h"

namespace Zorel::Testing {
namespace {

using Event = RecordingPublisherBackend::Event;

// The fixture supplies the recorded publisher calls, the captured log and the stepping of game
// time. Tests call the static handlers and then compare both records, so a call that reaches only
// one of them shows up.
class PublisherTest : public PlayFixture {};

TEST_F(PublisherTest, LevelEventsGoToThePublisherThenToTheLog) {
    SDKEventHandler::Start(7);
    SDKEventHandler::Win(4);
    SDKEventHandler::Lose(3);
    SDKEventHandler::Restart(3);
    // The first field tells a start from a finish. It is followed by the level, whether it was
    // completed, and the score, which is zero for a win as well as a loss.
    EXPECT_EQ(events.Events(),
              (std::vector<Event>{{true, 7, false, 0.0}, {false, 4, true, 0.0}, {false, 3, false, 0.0}}))
        << "a restart is only logged";
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{"SDKEventController.Start(7)", "SDKEventController.Win(4)",
                                        "SDKEventController.Lose(3)", "SDKEventController.Restart(3)"}));
}

TEST_F(PublisherTest, SendEventOnlyLogs) {
    SDKEventHandler::SendEvent("open");
    SDKEventHandler::SendEvent("shop", "coins");
    SDKEventHandler::SendEvent("gold", 12);
    // The float is logged in short form, as 1.5 without trailing zeros.
    SDKEventHandler::SendEvent("speed", 1.5f);
    // A map is logged by its type and not by its contents, so the pair inside it leaves no trace
    // in the text.
    SDKEventHandler::SendEvent("data", std::map<std::string, std::any>{{"a", 1}});
    EXPECT_TRUE(events.Events().empty());
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{
                  "SDKEventController.SendEvent(open)", "SDKEventController.SendEvent(shop, coins)",
                  "SDKEventController.SendEvent(gold, 12)", "SDKEventController.SendEvent(speed, 1.5)",
                  "SDKEventController.SendEvent(data, std::map<std::string, std::any>)"}));
}

TEST_F(PublisherTest, TheAnalyticsFileGetsOneJsonLinePerEvent) {
    // The process id keeps runs at the same time apart. The folder is removed first, so the
    // backend has to create it as well as the file.
    auto file = std::filesystem::temp_directory_path() / ("zorel_analytics_" + std::to_string(::getpid())) /
                "a.jsonl";
    std::filesystem::remove_all(file.parent_path());
    {
        // The block ends this backend before the next one opens the same file, as two separate
        // runs would.
        JsonlPublisherBackend backend(file);
        backend.LevelStart(2);
        backend.LevelFinish(true, 0.0, 2);
    }
    {
        JsonlPublisherBackend again(file);  // a later run appends
        again.LevelFinish(false, 0.0, 3);
    }
    std::ifstream in(file);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["event"], "level_start");
    EXPECT_EQ(lines[0]["level"], 2);
    EXPECT_EQ(lines[1]["event"], "level_finish");
    EXPECT_EQ(lines[1]["complete"], true);
    EXPECT_EQ(lines[1]["score"], 0.0);
    EXPECT_EQ(lines[2]["complete"], false);
    EXPECT_EQ(lines[2]["level"], 3);
    EXPECT_TRUE(lines[2]["time"].get<std::string>().ends_with("Z"));
    std::filesystem::remove_all(file.parent_path());
}

TEST_F(PublisherTest, JsonlLinesReadAsAJsonWriterWritesThem) {
    auto file = std::filesystem::temp_directory_path() / ("zorel-jsonl-form-" + std::to_string(::getpid())) /
                "events.jsonl";
    std::filesystem::remove_all(file.parent_path());
    // The scores sit where number printing tends to go wrong: negative zero, sizes where plain
    // digits may give way to an exponent, the smallest and largest doubles, and values that are
    // not finite, which the JSON library prints as null.
    const std::vector<double> scores{0.0,
                                     -0.0,
                                     1.5,
                                     0.1,
                                     3.0,
                                     1e15,
                                     1e15 + 0.5,
                                     1e16,
                                     1e-5,
                                     0.0001,
                                     0.00012,
                                     1e300,
                                     123456789.0,
                                     -2.25,
                                     -1e-7,
                                     5e-324,
                                     1.7976931348623157e308,
                                     999999999999999.9,
                                     std::nan(""),
                                     INFINITY};
    {
        JsonlPublisherBackend backend(file);
        backend.LevelStart(12);
        // The flag varies with the score so that both values get written. NaN compares false here
        // and infinity true.
        for (double score : scores) backend.LevelFinish(score > 1.0, score, 3);
    }
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), scores.size() + 1);
    // Everything but the time, which comes last, as the JSON library prints it.
    auto withoutTime = [](const std::string& line) { return line.substr(0, line.rfind(",\"time\":")); };
    // The ordered type keeps the keys as listed, where the plain one would sort them and put
    // complete before event. The closing brace is dropped because cutting a line before its time
    // leaves none: both sides then end like {"event":"level_start","level":12.
    auto expected = [](const nlohmann::ordered_json& j) {
        auto text = j.dump();
        return text.substr(0, text.size() - 1);
    };
    EXPECT_EQ(withoutTime(lines[0]), expected({{"event", "level_start"}, {"level", 12}}));
    for (std::size_t i = 0; i < scores.size(); ++i)
        EXPECT_EQ(withoutTime(lines[i + 1]), expected({{"event", "level_finish"},
                                                       {"level", 3},
                                                       {"complete", scores[i] > 1.0},
                                                       {"score", scores[i]}}))
            << scores[i];
    for (const auto& line : lines) {
        auto parsed = nlohmann::json::parse(line);
        // Twenty characters fit a UTC time to whole seconds, YYYY-MM-DDTHH:MM:SSZ, with no
        // fraction.
        EXPECT_EQ(parsed["time"].get<std::string>().size(), 20u) << line;
    }
    std::filesystem::remove_all(file.parent_path());
}

TEST_F(PublisherTest, InterstitialsAreGrantedOnlyAfterTheGap) {
    auto* ads = ADSController::Instance();  // created on first use
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(ads->GetGameObject().Name(), "ADSController");
    Frames(1);  // its first frame, at game time 1/64: the first request, then one every 5 s
    // The requests up to 40 + 1/64 all fall within 45 s of time zero, which counts as the last
    // grant at the start.
    Seconds(44);
    EXPECT_EQ(log.Count("Interstitial"), 0u);
    Seconds(6.5);  // the request at 45 + 1/64 is past 0 + 45
    EXPECT_EQ(log.Count("Interstitial"), 1u);
    // Time is now 94.5 + 1/64. The request at 50 + 1/64 came only 5 s after the grant, and the one
    // at 90 + 1/64 is exactly 45 s after it. Sixty-fourths are exact in binary, so that equality
    // is not blurred by rounding.
    Seconds(44);  // the one at 90 + 1/64 is not strictly past the last grant + 45
    EXPECT_EQ(log.Count("Interstitial"), 1u);
    Seconds(6);  // the one at 95 + 1/64 is
    EXPECT_EQ(log.Count("Interstitial"), 2u);
}

TEST_F(PublisherTest, WithoutTheRoutineOnlyAnExplicitRequestIsGranted) {
    auto* ads = ADSController::Instance();
    // Cleared before the controller's first frame, because that frame would already make a
    // request.
    ads->autoInterstitial = false;
    // Sixty seconds is longer than the 45 s gap, so the explicit request is not held back by it.
    Seconds(60);
    EXPECT_EQ(log.Count("Interstitial"), 0u);
    ADSController::ShowInterstitial();
    EXPECT_EQ(log.Count("Interstitial"), 1u);
}

TEST_F(PublisherTest, TheAdControllerOutlivesSceneLoadsAndAReplacementIsRemoved) {
    Boot();
    auto* ads = ADSController::Instance();
    Frames(1);
    rt.LoadSceneNow(1);
    Frames(1);
    EXPECT_EQ(ADSController::Instance(), ads);
    // The handle can be compared after the object is gone, where a raw pointer would dangle. The
    // frame that follows gives the duplicate time to be removed.
    Engine::Handle<ADSController> second =
        Engine::GameObject::Create("Another")->AddComponent<ADSController>();
    Frames(1);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(ADSController::Instance(), ads);
}

TEST_F(PublisherTest, ARewardedVideoGrantsAtOnceThenLogs) {
    std::vector<std::string> order;
    // The callback notes how many log lines exist while it runs. Zero shows that the reward came
    // before the log line, and the filled list right after the call shows that no frame was
    // needed.
    ADSController::ShowRewardedVideo("bonus", [&](bool granted) {
        order.push_back(granted ? "granted" : "refused");
        order.push_back(std::to_string(log.Lines().size()));
    });
    EXPECT_EQ(order, (std::vector<std::string>{"granted", "0"}));
    EXPECT_TRUE(log.Contains("ShowRewardedVideo:bonus"));
}

}  // namespace
}  // namespace Zorel::Testing
