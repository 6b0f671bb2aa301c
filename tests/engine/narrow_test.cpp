// Engine::Narrow keeps every value that fits and stops at one that does not, instead of wrapping it.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/core/Narrow.h"

namespace Engine {
namespace {

// The failed assertion as an exception, so that a test can see it; the default handler comes back after.
class NarrowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        _previous = SetAssertHandler([](std::string_view, std::string_view message, std::string_view, int) {
            throw std::logic_error(std::string(message));
        });
    }
    void TearDown() override { SetAssertHandler(_previous); }

  private:
    AssertHandler _previous;
};

TEST_F(NarrowTest, KeepsValuesAtTheEndsOfTheRangeAndRefusesTheNextOnes) {
    EXPECT_EQ(Narrow<std::uint8_t>(255), 255);
    EXPECT_EQ(Narrow<std::size_t>(0), 0u);
    EXPECT_EQ(Narrow<int>(std::size_t{2147483647}), std::numeric_limits<int>::max());
    EXPECT_EQ(Narrow<std::int8_t>(-128), -128);

    EXPECT_THROW(Narrow<std::uint8_t>(256), std::logic_error);
    EXPECT_THROW(Narrow<std::size_t>(-1), std::logic_error) << "a negative index would wrap to a huge one";
    EXPECT_THROW(Narrow<int>(std::size_t{2147483648u}), std::logic_error);
    EXPECT_THROW(Narrow<std::int8_t>(-129), std::logic_error);
}

}  // namespace
}  // namespace Engine
