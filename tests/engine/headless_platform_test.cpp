// The headless platform: with a fixed frame time it runs frames unpaced until the world asks to quit or
// the stop flag is set, tells the first frame once, runs the quit step at the end, and has no screenshot.
#include <gtest/gtest.h>

#include <atomic>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/Headless.h"

namespace Engine::Platform {
namespace {

class QuitAfter : public Component {
  public:
    int Frames = 0;
    int QuitAt = 0;
    std::atomic<bool>* Stop = nullptr;
    bool QuitStepRun = false;
    void Update() override {
        if (++Frames < QuitAt) return;
        if (Stop)
            *Stop = true;
        else
            Application::Quit();
    }
    void OnApplicationQuit() override { QuitStepRun = true; }
};

TEST(HeadlessPlatform, RunsUntilTheWorldQuitsOrTheStopFlagAndThenTheQuitStep) {
    for (bool byFlag : {false, true}) {
        Runtime rt;
        Headless platform;
        platform.Attach(rt);
        std::atomic<bool> stop{false};
        auto* probe = GameObject::Create("Probe")->AddComponent<QuitAfter>();
        probe->QuitAt = 5;
        if (byFlag) probe->Stop = &stop;
        int firstFrames = 0;
        platform.Run(rt, {.FixedSeconds = 0.25, .Stop = &stop, .OnFirstFrame = [&] { ++firstFrames; }});
        EXPECT_EQ(probe->Frames, 5) << byFlag;
        EXPECT_DOUBLE_EQ(rt.GetTime().Time, 1.25) << "every frame advanced the clock by the fixed time";
        EXPECT_EQ(firstFrames, 1);
        EXPECT_TRUE(probe->QuitStepRun);
    }
    Headless platform;
    EXPECT_EQ(platform.Screenshot("x.png"), "needs the GL renderer: run without --headless");
}

}  // namespace
}  // namespace Engine::Platform
