// Frame-rate counter: rounding and clamping of a rate to its two digits, the label refreshed every half
// second of scaled time on the game's canvas, and the label hidden unless the game asked for it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/feedback/FPSCounterFrame.h"
#include "tests/game/PlayFixture.h"

namespace Zorel {
namespace {

TEST(FPSCounterFrameText, RoundsHalvesToEvenClampsAndRefusesNonFiniteRates) {
    Engine::Runtime rt;
    auto* counter = Engine::GameObject::Create("Counter")->AddComponent<FPSCounterFrame>();
    constexpr float inf = std::numeric_limits<float>::infinity();
    const struct {
        float Fps;
        const char* Text;
    } cases[] = {
        {0.0f, "00"},  {0.5f, "00"},   {1.5f, "02"},
        {7.4f, "07"},  {7.5f, "08"},   {9.6f, "10"},
        {58.5f, "58"}, {59.5f, "60"},  {60.49f, "60"},
        {61.0f, "60"}, {120.0f, "60"}, {1e30f, "60"},
        {-0.4f, "00"}, {-3.0f, "00"},  {-1e30f, "00"},
        {inf, "00"},   {-inf, "00"},   {std::numeric_limits<float>::quiet_NaN(), "00"},
    };
    for (const auto& c : cases) EXPECT_EQ(counter->GetFPSString(c.Fps), c.Text) << c.Fps;
    // Entries are the counter's own texts, made once: the same object at every call.
    EXPECT_EQ(&counter->GetFPSString(33.0f), &counter->GetFPSString(32.8f));
}

class FPSCounterOnCanvas : public Testing::PlayFixture {
  protected:
    FPSCounterOnCanvas() : PlayFixture(ZOREL_CONTENT_DIR) {}
    void Run(double seconds, double dt) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / dt)); i < n; ++i) rt.Frame(dt);
    }
    std::string Label() { return Object("//FPSCounter")->GetComponent<Engine::UI::Text>()->GetText(); }
};

TEST_F(FPSCounterOnCanvas, HiddenUnlessAskedFor) {
    Boot();
    EXPECT_FALSE(Object("//FPSCounter")->ActiveInHierarchy());
}

TEST_F(FPSCounterOnCanvas, ShowsTheAverageRateOfTheLastHalfSecondOfScaledTime) {
    *FPSCounterFrame::ShowOnScreen = true;
    Boot();
    ASSERT_TRUE(Object("//FPSCounter")->ActiveInHierarchy());

    Run(2.0, 1.0 / 120.0);
    EXPECT_EQ(Label(), "60 FPS");  // clamped at the top
    Run(3.0, 1.0 / 7.4);
    EXPECT_EQ(Label(), "07 FPS");
    Run(1.0, 0.25);
    EXPECT_EQ(Label(), "04 FPS");

    // Twenty frames a second of real time at half speed: each frame counts 0.025 s.
    Engine::Time::SetTimeScale(0.5f);
    Run(2.0, 0.05);
    EXPECT_EQ(Label(), "40 FPS");

    // A stopped clock stops the refresh; the label keeps its last text.
    Engine::Time::SetTimeScale(0.0f);
    Run(2.0, 0.01);
    EXPECT_EQ(Label(), "40 FPS");
}

}  // namespace
}  // namespace Zorel
