// The same seed and frame time give the same game: a seeded autoplay of the shipped content, run twice
// in fresh worlds, ends with every transform and every stored entry bit for bit the same.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string_view>

#include "engine/core/Random.h"
#include "engine/host/InputScriptCommands.h"
#include "engine/host/ScriptRunner.h"
#include "engine/host/UIScriptCommands.h"
#include "engine/input/Input.h"
#include "game/puzzle/PlayCommands.h"
#include "game/puzzle/PuzzleInput.h"
#include "tests/game/PlayFixture.h"

namespace Zorel::Testing {
namespace {

// FNV-1a over the bytes fed in.
class StateHash {
  public:
    void Bytes(const void* data, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) {
            _hash ^= static_cast<const unsigned char*>(data)[i];
            _hash *= 0x100000001b3ull;
        }
    }
    void Text(std::string_view text) {
        Bytes(text.data(), text.size());
        Bytes("", 1);
    }
    template <class T>
    void Value(const T& value) {
        Bytes(&value, sizeof value);
    }
    std::uint64_t Result() const { return _hash; }

  private:
    std::uint64_t _hash = 0xcbf29ce484222325ull;
};

void HashTree(const Engine::GameObject& object, StateHash& hash) {
    hash.Text(object.Name());
    hash.Value(object.ActiveSelf());
    const auto& t = object.GetTransform();
    hash.Value(t.LocalPosition());
    hash.Value(t.LocalRotation());
    hash.Value(t.LocalScale());
    for (const auto& child : object.Children()) HashTree(*child, hash);
}

struct OneGame : PlayFixture {
    OneGame() : PlayFixture(ZOREL_CONTENT_DIR) {}
    void TestBody() override {}

    std::uint64_t PlayAndHash(std::uint64_t seed) {
        Engine::Random::InitState(seed);
        PuzzleInput::Register();
        Engine::Input::Install(rt);
        Boot();
        Engine::ScriptRunner runner(rt, DT);
        AddPlayCommands(runner);
        Engine::UI::AddUIScriptCommands(runner);
        Engine::AddInputScriptCommands(runner);
        // Two levels, with a drag between taps so the arrangement turns too.
        std::istringstream script(
            "start\ndrag 40 -25 8\nautoplay\nwait 3\nclick //ContinueButton\nwait 2\n"
            "start\ndrag -60 10\nautoplay\nwait 3\n");
        Engine::LogCapture lines;
        EXPECT_EQ(runner.Run(script), 0) << (lines.Texts().empty() ? "" : lines.Texts().back());
        StateHash hash;
        for (auto* scene : rt.Scenes())
            for (const auto& root : scene->Roots()) HashTree(*root, hash);
        for (const auto& [key, value] : prefs.Entries()) {
            // The offline stamp is the wall clock's local time, the one input that is not the seed's.
            if (key.starts_with("OfflineTime")) continue;
            hash.Text(key);
            std::visit(
                [&](const auto& v) {
                    if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
                        hash.Text(v);
                    else
                        hash.Value(v);
                },
                value);
        }
        return hash.Result();
    }
};

TEST(Determinism, ASeededAutoplayRunTwiceEndsInTheSameState) {
    std::uint64_t first = 0, second = 0;
    {
        OneGame game;
        first = game.PlayAndHash(7);
        EXPECT_EQ(SaveController::LevelTotal(), 3) << "two levels were won";
    }
    {
        OneGame game;
        second = game.PlayAndHash(7);
    }
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace Zorel::Testing
