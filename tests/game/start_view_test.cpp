// The careful model player looks at a level from where the game's camera stands when the level starts in
// its authored pose: the same direction onto the arrangement, from about as far, on a phone.
#include <gtest/gtest.h>

#include <cmath>

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Screen.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelExpander.h"
#include "game/levels/StartView.h"
#include "game/puzzle/CameraFraming.h"
#include "game/save/SaveController.h"
#include "tests/game/PlayFixture.h"

namespace Zorel::Testing {
namespace {

class StartViewTest : public PlayFixture {
  protected:
    StartViewTest() : PlayFixture(ZOREL_CONTENT_DIR) {}
};

TEST_F(StartViewTest, IsWhereTheGamesCameraLooksFromOnAPhone) {
    std::error_code error;
    auto files = Levels::LevelFilesIn(std::filesystem::path(ZOREL_CONTENT_DIR) / "levels", error);
    ASSERT_FALSE(error);
    for (int n : {5, 18, 92}) {
        SCOPED_TRACE(n);
        SaveController::SetLevelTotal(n);
        rt.LoadSceneNow(0);
        Engine::Screen::SetSize(390, 844);
        Frames(2);
        Controller()->GameStarted();
        auto* framing = Object(fmt::format("Cameras/Camera {}", n))->GetComponent<CameraFraming>();
        ASSERT_NE(framing, nullptr);
        framing->ChooseStartView = false;
        framing->ResetView();
        Frames(2);
        auto level = Levels::ReadLevelFile(files[static_cast<std::size_t>(n - 1)], "level");
        // The camera in the arrangement's own axes, on its grid: the cubes sit at their positions less
        // the centre.
        auto& root = Object(fmt::format("Levels/Level {}", n))->GetTransform();
        glm::vec3 centre = Levels::Centre(level);
        glm::vec3 game = root.InverseTransformPoint(
                             Object(fmt::format("Cameras/Camera {}", n))->GetTransform().Position()) +
                         centre;
        glm::vec3 model = Levels::TurnViews(level).front();
        float cosine = glm::dot(glm::normalize(game - centre), glm::normalize(model - centre));
        EXPECT_GT(cosine, std::cos(glm::radians(2.0f))) << "within 2 degrees";
        // The model frames the level on the whole phone screen, the game in its play area.
        float ratio = glm::length(game - centre) / glm::length(model - centre);
        EXPECT_GT(ratio, 0.95f);
        EXPECT_LT(ratio, 1.1f);
    }
}

}  // namespace
}  // namespace Zorel::Testing
