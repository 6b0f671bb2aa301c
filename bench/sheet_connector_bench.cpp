// Reading a spreadsheet answer of 1,000 rows x 20 columns (about 530 KB) into the column table: the
// connector's parse plus column walk (with its per-cell log lines, console off) should stay under 2 ms.
// The log is part of the walk: every cell taken is written as a line.
// Bare simdjson and nlohmann-json parses of the same text are measured for reference.
#include <benchmark/benchmark.h>
#include <simdjson.h>
#include <nlohmann/json.hpp>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/sheets/SheetConnect.h"
#include "game/sheets/SheetConnectorManager.h"

namespace {

using Zorel::SheetConnector::SheetConnect;
using Zorel::SheetConnector::SheetDocument;

std::string Page(int rows, int columns) {
    std::string json = R"({"range":"Data!A1:T1000","majorDimension":"ROWS","values":[)";
    for (int r = 0; r < rows; ++r) {
        json += r ? ",[" : "[";
        for (int c = 0; c < columns; ++c) {
            if (c) json += ',';
            json += r == 0 ? "\"Column header " + std::to_string(c) + "\""
                           : "\"cell r" + std::to_string(r) + " c" + std::to_string(c) + " value text\"";
        }
        json += ']';
    }
    json += "]}";
    return json;
}

const std::string& Answer() {
    static const std::string page = Page(1000, 20);
    return page;
}

// A first load (LoadAllDatas empties the table before its fetches): parse, walk, new columns. Emptying
// the table of the previous iteration is left out of the time.
void BM_SheetAnswerIntoColumnTable(benchmark::State& state) {
    Engine::Log::SetConsole(false);
    Engine::Runtime rt;
    auto* manager = Zorel::SheetConnectorManager::Instance();
    std::string error;
    for (auto _ : state) {
        auto document = SheetDocument::Parse(Answer(), error);
        SheetConnect::ReadColumns(*document);
        benchmark::DoNotOptimize(manager->sheetDataList.data());
        state.PauseTiming();
        manager->sheetDataList.clear();
        document.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(Answer().size()));
    state.counters["answer_bytes"] = static_cast<double>(Answer().size());
    Engine::Log::SetConsole(true);
}

// The same page loaded again over a full table: every column's cells are replaced (and freed).
void BM_SheetAnswerReplacingColumns(benchmark::State& state) {
    Engine::Log::SetConsole(false);
    Engine::Runtime rt;
    auto* manager = Zorel::SheetConnectorManager::Instance();
    std::string error;
    for (auto _ : state) {
        auto document = SheetDocument::Parse(Answer(), error);
        SheetConnect::ReadColumns(*document);
        benchmark::DoNotOptimize(manager->sheetDataList.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(Answer().size()));
    Engine::Log::SetConsole(true);
}

// The two halves of the above: the document (parse and cell index), then the column walk.
void BM_SheetDocumentParse(benchmark::State& state) {
    std::string error;
    for (auto _ : state) benchmark::DoNotOptimize(SheetDocument::Parse(Answer(), error));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(Answer().size()));
}

void BM_SheetReadColumns(benchmark::State& state) {
    Engine::Log::SetConsole(false);
    Engine::Runtime rt;
    auto* manager = Zorel::SheetConnectorManager::Instance();
    std::string error;
    auto document = SheetDocument::Parse(Answer(), error);
    for (auto _ : state) {
        SheetConnect::ReadColumns(*document);
        benchmark::DoNotOptimize(manager->sheetDataList.data());
    }
    Engine::Log::SetConsole(true);
}

void BM_BareSimdjsonParse(benchmark::State& state) {
    simdjson::dom::parser parser;
    for (auto _ : state) benchmark::DoNotOptimize(parser.parse(Answer()).error());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(Answer().size()));
}

void BM_BareNlohmannParse(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(Answer()));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(Answer().size()));
}

// A wide answer: a header row and one row of cells, COLUMNS columns (160,000 is about 4.7 MB), parsed,
// walked and entered into an empty table, as a first load does (target under 1 s; the table once
// searched itself per column, 15.9 s).
void BM_SheetWideAnswerIntoColumnTable(benchmark::State& state) {
    Engine::Log::SetConsole(false);
    Engine::Runtime rt;
    auto* manager = Zorel::SheetConnectorManager::Instance();
    const std::string answer = Page(2, static_cast<int>(state.range(0)));
    std::string error;
    for (auto _ : state) {
        auto document = SheetDocument::Parse(answer, error);
        SheetConnect::ReadColumns(*document);
        benchmark::DoNotOptimize(manager->sheetDataList.data());
        state.PauseTiming();
        if (manager->sheetDataList.size() != static_cast<std::size_t>(state.range(0)))
            state.SkipWithError("not every column was entered");
        manager->sheetDataList.clear();
        document.reset();
        state.ResumeTiming();
    }
    state.counters["answer_bytes"] = static_cast<double>(answer.size());
    Engine::Log::SetConsole(true);
}

BENCHMARK(BM_SheetAnswerIntoColumnTable)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SheetWideAnswerIntoColumnTable)->Arg(80'000)->Arg(160'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SheetAnswerReplacingColumns)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SheetDocumentParse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SheetReadColumns)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareSimdjsonParse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareNlohmannParse)->Unit(benchmark::kMicrosecond);

}  // namespace
