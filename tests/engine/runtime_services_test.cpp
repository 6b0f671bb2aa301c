// Runtime services: one per type, stepped once a frame in update order, even when a step brings
// another service into being.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"

namespace Engine {
namespace {

struct Late : RuntimeService {
    int Steps = 0;
    void UpdateStep() override { ++Steps; }
};

// Its first step makes many services, enough to move the list it is stepped from.
template <int N>
struct Filler : RuntimeService {};

struct Maker : RuntimeService {
    int Steps = 0;
    void UpdateStep() override {
        if (Steps++ == 0) Make(std::make_integer_sequence<int, 32>{});
    }
    template <int... I>
    void Make(std::integer_sequence<int, I...>) {
        (Runtime::Current().Service<Filler<I>>(), ...);
        Runtime::Current().Service<Late>();
    }
};

TEST(RuntimeServices, AServiceMadeDuringAStepIsSteppedFromTheNextFrameOnAtLatest) {
    Runtime rt;
    auto& maker = rt.Service<Maker>();
    EXPECT_EQ(&rt.Service<Maker>(), &maker) << "one per type";
    rt.Frame(1.0 / 60);
    rt.Frame(1.0 / 60);
    EXPECT_EQ(maker.Steps, 2);
    EXPECT_GE(rt.Service<Late>().Steps, 1);
    EXPECT_LE(rt.Service<Late>().Steps, 2);
}

}  // namespace
}  // namespace Engine
