// MoneyFormat of large amounts: the division loop and the exact rounding of the grouped form.
#include <benchmark/benchmark.h>

#include <cfloat>

#include "game/ui/MoneyConverter.h"

namespace {

void MoneyFormat(benchmark::State& state, double amount) {
    for (auto _ : state) benchmark::DoNotOptimize(Zorel::MoneyConverter::MoneyFormat(amount));
}
BENCHMARK_CAPTURE(MoneyFormat, below_a_thousand, 999.5);
BENCHMARK_CAPTURE(MoneyFormat, billions, 2147483647.0);
BENCHMARK_CAPTURE(MoneyFormat, two_letters, 1.5e23);
BENCHMARK_CAPTURE(MoneyFormat, largest_double, DBL_MAX);

}  // namespace
