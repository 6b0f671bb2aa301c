// Clock texts, vectors and list helpers.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "game/extensions/ListExtensions.h"
#include "game/extensions/VariableExtensions.h"
#include "game/extensions/VectorExtensions.h"

namespace Zorel {
namespace {

// Pins the small value helpers to worked results: clock texts built from seconds, vector edits
// that return a copy or change their argument, and list helpers that add, remove, clamp an index,
// pick and shuffle. A Runtime is created first in each test and lives to its end. The random tests
// seed the shared generator first, so their counts repeat from run to run.
TEST(VariableExtensions, WritesClockTexts) {
    Engine::Runtime world;  // the culture, generator and assets the code reads are the world's
    EXPECT_EQ(VariableExtensions::ZoConvertToMinutesAndSeconds(125.7f), "2:05");
    // Fractions of a second are cut off, not rounded, or this would read 1:00.
    EXPECT_EQ(VariableExtensions::ZoConvertToMinutesAndSeconds(59.99f), "0:59");
    EXPECT_EQ(VariableExtensions::ZoConvertToMinutesAndSeconds(59), "0:59");
    EXPECT_EQ(VariableExtensions::ZoConvertToMinutesAndSeconds(600), "10:00");
    // Division truncates toward zero, so -5 gives 0 minutes and a remainder of -5, whose digits
    // are padded to two behind the sign.
    EXPECT_EQ(VariableExtensions::ZoConvertToMinutesAndSeconds(-5), "0:-05");
    EXPECT_EQ(VariableExtensions::ZoConvertToHoursMinutesAndSeconds(3725), "1:02:05");
    // Hours do not wrap into days: 90000 / 3600 is 25.
    EXPECT_EQ(VariableExtensions::ZoConvertToHoursMinutesAndSeconds(90000), "25:00:00");
}

TEST(VectorExtensions, NewFormsLeaveTheArgumentAndInPlaceFormsChangeIt) {
    Engine::Runtime world;  // the culture, generator and assets the code reads are the world's
    const glm::vec3 v{1, 2, 3};
    EXPECT_EQ(VectorExtensions::SetNewX(v, 9), glm::vec3(9, 2, 3));
    EXPECT_EQ(VectorExtensions::SetNewY(v, 9), glm::vec3(1, 9, 3));
    EXPECT_EQ(VectorExtensions::AddNewX(v, 1), glm::vec3(2, 2, 3));
    EXPECT_EQ(VectorExtensions::AddNewY(v, 1), glm::vec3(1, 3, 3));
    EXPECT_EQ(VectorExtensions::AddNewZ(v, 1), glm::vec3(1, 2, 4));
    glm::vec3 w = v;
    VectorExtensions::SetZ(w, 0);
    VectorExtensions::AddX(w, 10);
    EXPECT_EQ(w, glm::vec3(11, 2, 0));
}

TEST(ListExtensions, AddRemoveAndTheUpperClamp) {
    Engine::Runtime world;  // the culture, generator and assets the code reads are the world's
    std::vector<int> list{1, 2, 1};
    // 2 is already in the list, so nothing is added; 3 is new and goes to the end, giving {1, 2,
    // 1, 3}.
    ListExtensions::ZoAdd(list, 2);
    EXPECT_EQ(list, (std::vector<int>{1, 2, 1}));
    ListExtensions::ZoAdd(list, 3);
    // Only the first 1 is removed, leaving {2, 1, 3}. Removing 7, which is absent, changes nothing
    // and does not throw.
    ListExtensions::ZoRemove(list, 1);
    ListExtensions::ZoRemove(list, 7);
    EXPECT_EQ(list, (std::vector<int>{2, 1, 3}));
    // The second argument is an index, clamped at the upper end only: 7 becomes 2, the last index,
    // which holds 3. A negative index throws, and so does an empty list, which has no last element
    // to fall back on.
    EXPECT_EQ(ListExtensions::ZoReturnToMaxLimit(list, 7), 3);
    EXPECT_EQ(ListExtensions::ZoReturnToMaxLimit(list, 1), 1);
    EXPECT_THROW(ListExtensions::ZoReturnToMaxLimit(list, -1), std::out_of_range);
    EXPECT_THROW(ListExtensions::ZoReturnToMaxLimit(std::vector<int>{}, 0), std::out_of_range);
    EXPECT_THROW(ListExtensions::ZoGetRandomValue(std::vector<int>{}), std::out_of_range);
}

TEST(ListExtensions, RandomPicksAndShufflesAreUniformAndSeeded) {
    Engine::Runtime world;  // the culture, generator and assets the code reads are the world's
    Engine::Random::InitState(42);
    std::map<int, int> picks;
    const std::vector<int> three{10, 20, 30};
    for (int i = 0; i < 3000; ++i) ++picks[ListExtensions::ZoGetRandomValue(three)];
    // The expected count is 1000 with a standard deviation of about 26, so a margin of 120 lets
    // ordinary scatter through and still catches a biased pick.
    for (int v : three) EXPECT_NEAR(picks[v], 1000, 120) << v;

    int swapped = 0;
    for (int i = 0; i < 2000; ++i) {
        std::array<int, 2> pair{1, 2};
        ListExtensions::Shuffle(pair);
        // Adds 1 when the pair came out swapped; a fair shuffle does that half the time.
        swapped += pair[0] == 2;
    }
    EXPECT_NEAR(swapped, 1000, 120);

    std::map<std::vector<int>, int> orders;  // all six orders of three, about equally often
    for (int i = 0; i < 6000; ++i) {
        std::vector<int> list{1, 2, 3};
        ListExtensions::Shuffle(list);
        ++orders[list];
    }
    // An order that never came up would be missing from the map, and the loop below could not
    // notice it, so the size is checked as well.
    EXPECT_EQ(orders.size(), 6u);
    for (auto& [order, n] : orders) EXPECT_NEAR(n, 1000, 150);

    // Lists of one and of none have nothing to swap and must come through unharmed.
    std::vector<int> one{5}, none;
    ListExtensions::Shuffle(one);
    ListExtensions::Shuffle(none);
    EXPECT_EQ(one, std::vector<int>{5});

    Engine::Random::InitState(7);
    std::vector<int> a{1, 2, 3, 4, 5, 6};
    ListExtensions::Shuffle(a);
    // Setting the same seed again right before the second shuffle makes it draw the same numbers,
    // so equal inputs end in equal orders.
    Engine::Random::InitState(7);
    std::vector<int> b{1, 2, 3, 4, 5, 6};
    ListExtensions::Shuffle(b);
    EXPECT_EQ(a, b);
}

}  // namespace
}  // namespace Zorel
