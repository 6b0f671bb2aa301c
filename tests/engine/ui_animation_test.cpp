// Clip playback: keyframe interpolation, the first pose at Play, advance in scaled time from the next
// frame, stop or wrap at the end, play by name, and clips checked when their asset file loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/scene_io/AssetDatabase.h"
#include "engine/scene_io/SceneError.h"
#include "engine/ui/Animation.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {
namespace {

namespace fs = std::filesystem;

// A quarter second is exact in binary and splits the 1 s Show clip into four frames and the 0.5 s
// Hide clip into two.
constexpr double DT = 0.25;

AnimationTrack Track(std::string path, AnimatedProperty property, std::vector<Keyframe> keys) {
    return AnimationTrack{std::move(path), property, std::move(keys)};
}

TEST(AnimationTrackTest, InterpolatesLinearlyAndHoldsBeyondItsKeys) {
    // Before its first key and after its last the track holds the nearest value. In between, 0.75
    // lies half way from 0 to 1 and gives 0.5, and 1.5 lies half way from 5 to 3 and gives 4. The
    // two keys at 1.0 make a jump.
    auto track = Track("", AnimatedProperty::Alpha, {{0.5f, 0.0f}, {1.0f, 1.0f}, {1.0f, 5.0f}, {2.0f, 3.0f}});
    const std::pair<float, float> cases[] = {{0.0f, 0.0f}, {0.5f, 0.0f}, {0.75f, 0.5f},
                                             {1.5f, 4.0f}, {2.0f, 3.0f}, {9.0f, 3.0f}};
    for (auto [time, value] : cases) EXPECT_FLOAT_EQ(track.Evaluate(time), value) << "at " << time;
    EXPECT_FLOAT_EQ(track.Evaluate(1.0f), 5.0f) << "two keys at one time: the later one holds from then on";
}

class AnimationTest : public ::testing::Test {
  protected:
    AnimationTest() {
        // The full name has a path in front. The tests use both forms, the last part alone and the
        // whole name.
        show.Name = "Clips/Panel/Show";
        // An empty path animates the object that carries the Animation, and "Window" its child.
        // The scale track ends at 0.5 s and then holds, while the other two run for the full
        // second.
        show.Tracks = {Track("", AnimatedProperty::Alpha, {{0.0f, 0.0f}, {1.0f, 1.0f}}),
                       Track("Window", AnimatedProperty::Scale, {{0.0f, 0.5f}, {0.5f, 1.0f}}),
                       Track("Window", AnimatedProperty::PositionY, {{0.0f, -100.0f}, {1.0f, 0.0f}})};
        hide.Name = "Clips/Panel/Hide";
        hide.Tracks = {Track("", AnimatedProperty::Alpha, {{0.0f, 1.0f}, {0.5f, 0.0f}})};
        group = panel->AddComponent<CanvasGroup>();
        rect = window->AddComponent<RectTransform>();
        animation = panel->AddComponent<Animation>();
        // Play without a name uses Clip; clips listed in Clips are reached by name.
        animation->Clip = &show;
        animation->Clips = {&hide};
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Frame(DT);
    }
    float Scale() const { return window->GetTransform().LocalScale().x; }

    // The component keeps plain pointers to these clips. They are declared before the runtime, so
    // they are destroyed after it.
    AnimationClip show, hide;
    Runtime rt;
    GameObject* panel = GameObject::Create("Panel");
    GameObject* window = GameObject::Create("Window", panel);
    CanvasGroup* group;
    RectTransform* rect;
    Animation* animation;
};

TEST_F(AnimationTest, PlayShowsTheFirstPoseAtOnceThenAdvancesInScaledTime) {
    Frames(1);
    // The pose is checked with no frame in between, so Play itself must write it.
    ASSERT_TRUE(animation->Play());
    EXPECT_FLOAT_EQ(group->Alpha, 0.0f);
    EXPECT_FLOAT_EQ(Scale(), 0.5f);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition.y, -100.0f);

    // At 0.25 s alpha is a quarter of the way, but the scale track is already half way through its
    // 0.5 s: 0.5 + 0.5 * 0.5 = 0.75.
    Frames(1);
    EXPECT_FLOAT_EQ(group->Alpha, 0.25f);
    EXPECT_FLOAT_EQ(Scale(), 0.75f);
    rt.GetTime().TimeScale = 0.5f;
    // Two frames at half speed add 0.25 s, which brings the clip to 0.5 s.
    Frames(2);
    EXPECT_FLOAT_EQ(group->Alpha, 0.5f);
    rt.GetTime().TimeScale = 0.0f;
    Frames(3);
    EXPECT_FLOAT_EQ(group->Alpha, 0.5f) << "time scale 0 holds the clip";
    EXPECT_TRUE(animation->IsPlaying("Show"));

    rt.GetTime().TimeScale = 1.0f;
    Frames(2);
    EXPECT_FLOAT_EQ(group->Alpha, 1.0f);
    EXPECT_FALSE(animation->IsPlaying()) << "a clip played once stops at its end";
    group->Alpha = 0.3f;
    Frames(1);
    EXPECT_FLOAT_EQ(group->Alpha, 0.3f) << "a stopped clip writes nothing";
}

TEST_F(AnimationTest, PlayByNameRestartsAndAnInactiveObjectWaits) {
    Frames(1);
    EXPECT_FALSE(animation->Play("Missing"));
    // Hide runs from 1 to 0 in 0.5 s, so its first pose is 1 and one frame later alpha is 0.5.
    ASSERT_TRUE(animation->Play("Hide"));
    EXPECT_TRUE(animation->IsPlaying("Clips/Panel/Hide"));
    EXPECT_FLOAT_EQ(group->Alpha, 1.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(group->Alpha, 0.5f);

    ASSERT_TRUE(animation->Play("Show"));  // another clip starts from its beginning
    EXPECT_FLOAT_EQ(group->Alpha, 0.0f);
    panel->SetActive(false);
    // Four frames are the full length of Show. If time ran on while the panel is off, the clip
    // would be over when it returns.
    Frames(4);
    panel->SetActive(true);
    Frames(1);
    EXPECT_FLOAT_EQ(group->Alpha, 0.25f) << "switched off, the clip waited where it was";

    // Stop leaves the last pose in place instead of going back to the first.
    animation->Stop();
    Frames(1);
    EXPECT_FLOAT_EQ(group->Alpha, 0.25f);
    EXPECT_FALSE(animation->IsPlaying());
}

TEST_F(AnimationTest, LoopingClipsWrapAndMissingTargetsAreReported) {
    show.Wrap = WrapMode::Loop;
    // A track without a target is logged and skipped; the remaining tracks still play.
    show.Tracks.push_back(Track("Gone", AnimatedProperty::Scale, {{0.0f, 1.0f}}));
    LogCapture log;
    Frames(1);
    animation->Play();
    EXPECT_TRUE(log.Contains("Animation on Panel: no object 'Gone' for a track"));
    // Five frames are 1.25 s, which wraps round the 1 s clip to 0.25.
    Frames(5);
    EXPECT_FLOAT_EQ(group->Alpha, 0.25f);
    EXPECT_TRUE(animation->IsPlaying());
}

TEST_F(AnimationTest, PlayAutomaticallyStartsOnTheFirstFrame) {
    auto* other = GameObject::Create("Other");
    auto* otherGroup = other->AddComponent<CanvasGroup>();
    auto* auto_ = other->AddComponent<Animation>();
    auto_->Clip = &hide;
    auto_->PlayAutomatically = true;
    // The first frame starts the clip and shows its first pose without advancing it; the second
    // moves it on by 0.25 s.
    Frames(1);
    EXPECT_TRUE(auto_->IsPlaying());
    EXPECT_FLOAT_EQ(otherGroup->Alpha, 1.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(otherGroup->Alpha, 0.5f);
}

class ClipFileTest : public ::testing::Test {
  protected:
    ClipFileTest() {
        // The process id keeps test runs that go on at the same time out of each other's folder.
        dir = fs::temp_directory_path() / ("zorel_ui_clips_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~ClipFileTest() override { fs::remove_all(dir); }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // database opens the folder. Each call replaces the previous content.
    void Write(const std::string& text) { std::ofstream(dir / "Show.json") << text; }
    fs::path dir;
};

TEST_F(ClipFileTest, ClipsAreCheckedWhenTheirFileLoads) {
    Write(R"({"type": "AnimationClip", "fields": {"Tracks": [
             {"Path": "Window", "Property": "ScaleY", "Keys": [{"Time": 0, "Value": 0}, {"Time": 0.4, "Value": 1}]}]}})");
    {
        AssetDatabase db(dir);
        // The asset is found by its file name without the extension. The cast gives null if the
        // file produced another type.
        auto* clip = dynamic_cast<AnimationClip*>(db.Find("Show"));
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->ClipName(), "Show");
        // No length is given in the file, so the duration comes from the last key.
        EXPECT_FLOAT_EQ(clip->Duration(), 0.4f);
    }
    // Each message starts with the path of the offending value inside the file. The last entry
    // also has an empty key list, yet the unknown property is what gets reported.
    const std::pair<std::string, std::string> bad[] = {
        {R"({"Tracks": [{"Keys": [{"Time": 1, "Value": 0}, {"Time": 0.5, "Value": 1}]}]})",
         "/fields/Tracks/0/Keys/1/Time: keys must be in time order"},
        {R"({"Tracks": [{"Keys": [{"Time": -1, "Value": 0}]}]})",
         "/fields/Tracks/0/Keys/0/Time: a key's time cannot be negative"},
        {R"({"Tracks": [{"Path": "A", "Keys": []}]})",
         "/fields/Tracks/0/Keys: a track needs at least one key"},
        {R"({"Length": -2})", "/fields/Length: a length cannot be negative"},
        {R"({"Tracks": [{"Property": "Rotation", "Keys": []}]})",
         "/fields/Tracks/0/Property: 'Rotation' is not one of PositionX, PositionY, Scale, ScaleX, ScaleY, "
         "ScaleZ, "
         "Alpha"},
    };
    for (auto& [fields, message] : bad) {
        Write(R"({"type": "AnimationClip", "fields": )" + fields + "}");
        try {
            // Loading happens in the constructor, so a bad clip must throw here; reaching the next
            // line means that it was accepted.
            AssetDatabase db(dir);
            ADD_FAILURE() << "accepted " << fields;
        } catch (const SceneError& e) {
            EXPECT_EQ(std::string(e.what()), (dir / "Show.json").string() + ": " + message);
        }
    }
}

}  // namespace
}  // namespace Engine::UI
