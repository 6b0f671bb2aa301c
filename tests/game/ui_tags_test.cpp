// Tags: the name kept equal to the asset's own name when it loads, the conversion to text, and
// TagUtils.ContainsTag comparing names (not assets) in both of its forms.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/core/Runtime.h"
#include "engine/scene_io/AssetDatabase.h"
#include "game/ui/TagComponent.h"
#include "game/ui/TagUtils.h"

namespace Zorel {
namespace {

namespace fs = std::filesystem;

TEST(TagTest, ItsNameFollowsTheAssetsOwnNameWhenItLoads) {
    auto dir = fs::temp_directory_path() / ("zorel_ui_tags_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "Tags");
    std::ofstream(dir / "Tags/PreGame.json") << R"({"type": "Tag", "fields": {"tag": "pregame"}})";
    std::ofstream(dir / "Tags/Win.json") << R"({"type": "Tag"})";
    {
        Engine::AssetDatabase db(dir);
        auto* pre = dynamic_cast<Tag*>(db.Find("Tags/PreGame"));
        auto* win = dynamic_cast<Tag*>(db.Find("Tags/Win"));
        ASSERT_TRUE(pre && win);
        EXPECT_EQ(pre->Value(), "PreGame") << "a name differing only in case is corrected";
        EXPECT_EQ(win->Value(), "Win");
        const std::string& text = *win;
        EXPECT_EQ(text, "Win");
    }
    fs::remove_all(dir);
}

class ContainsTagTest : public ::testing::Test {
  protected:
    ContainsTagTest() {
        enemy.SetValue("Enemy");
        boss.SetValue("Boss");
        enemyCopy.SetValue("Enemy");
        lower.SetValue("enemy");
        other.SetValue("Other");
    }
    Engine::Runtime rt;
    Engine::GameObject* bare = Engine::GameObject::Create("Bare");
    Engine::GameObject* empty = Engine::GameObject::Create("Empty");
    Engine::GameObject* tagged = Engine::GameObject::Create("Tagged");
    Tag enemy, boss, enemyCopy, lower, other;
};

TEST_F(ContainsTagTest, ComparesNamesCaseSensitivelyInBothForms) {
    empty->AddComponent<TagComponent>();
    tagged->AddComponent<TagComponent>()->SetTags({&boss, nullptr, &enemy});

    struct Case {
        Engine::GameObject* Object;
        const Tag* Single;
        std::vector<Tag*> Any;
        bool Expected;
    };
    const Case cases[] = {
        {bare, &enemy, {&enemy}, false},            // no TagComponent
        {empty, &enemy, {&enemy}, false},           // an empty list
        {tagged, &enemy, {&other, &enemy}, true},   // found past a non-matching entry
        {tagged, &enemyCopy, {&enemyCopy}, true},   // another asset of the same name
        {tagged, &lower, {&lower, &other}, false},  // case matters
        {tagged, &other, {}, false},                // an empty array
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TagUtils::ContainsTag(*c.Object, *c.Single), c.Expected)
            << c.Object->Name() << " " << c.Single->Value();
        EXPECT_EQ(TagUtils::ContainsTag(*c.Object, c.Any), c.Expected) << c.Object->Name() << " array";
    }

    // The list is the component's own: changing it changes the answer.
    tagged->GetComponent<TagComponent>()->Tags().push_back(&other);
    EXPECT_TRUE(TagUtils::ContainsTag(*tagged, other));
}

}  // namespace
}  // namespace Zorel
