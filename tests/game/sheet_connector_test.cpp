// The spreadsheet connector against a real HTTP server on 127.0.0.1: the request it sends, columns read
// up to the first empty or missing cell, the merge of columns over pages, the three outcomes with their
// lines, answers that are not JSON, fetches finishing in any order, and the cell reader's document.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include <unistd.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/net/HttpClient.h"
#include "engine/scene_io/Resources.h"
#include "game/sheets/SheetConnect.h"
#include "game/sheets/SheetConnectorManager.h"
#include "game/sheets/SheetDemo.h"
#include "game/sheets/SheetPage.h"
#include "tests/support/LoopbackHttpServer.h"

namespace Zorel::SheetConnector {
namespace {

namespace fs = std::filesystem;
using ZorelTest::LoopbackHttpServer;
using Column = std::pair<std::string, std::vector<std::string>>;

// Drives the spreadsheet connector by hand: the fixture writes a settings asset pointing at its
// own loopback server, and each test starts a fetch and runs engine frames until the completion
// action fires. The server picks its answer by the page name in the request, so a test chooses a
// behaviour by choosing a page. Results are read back from the shared manager instance, its column
// list and its document, and from captured log lines. Since fetches merge into that one table, the
// order of fetches within a test decides what it expects.
constexpr double DT = 1.0 / 60.0;
constexpr int FRAME_BOUND = 5'000'000;  // loopback answers take real time, frames take none
constexpr const char* KEY = "test-key-5f3a";
// The sheet id here must match the link written into the settings asset by SetUp, or Answer
// refuses every request with 403.
const std::string PREFIX = "/v4/spreadsheets/SHEET-ID/values/";

// Copies the manager's list into plain pairs, so one comparison checks names, cells and column
// order together, and a copy taken earlier stays unchanged by later fetches.
std::vector<Column> Table() {
    std::vector<Column> out;
    for (const auto& d : SheetConnectorManager::Instance()->sheetDataList) out.emplace_back(d.key, d.values);
    return out;
}

class SheetConnectorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Filled anew for each test. Answer serves these bodies with its default status, so
        // "NotJson" and "Array" fail on their content alone and not on an HTTP error.
        pages = {
            {"Shop", R"({"range":"Shop!A1:Z1000","majorDimension":"ROWS",
                         "values":[["Name","Price"],["Sword","10"],["Shield"]]})"},
            {"Gap", R"({"values":[["Col"],["a"],[""],["b"]]})"},
            {"Holes", R"({"values":[["Left","","Right"],["l1","x","r1"],["l2"]]})"},
            {"Typed", R"({"values":[["N","Q"],[10,"say \"hi\""],[true,null],[1.5,"z"]]})"},
            {"NoValues", R"({"range":"Empty!A1:Z1000","majorDimension":"ROWS"})"},
            {"Other", R"({"values":[["Price","Weight"],["99","5"]]})"},
            {"Demo",
             R"({"values":[["Test_1","Test_2","Test_3","Test_4"],["a1","b1","c1","d1"],["a2","b2"]]})"},
            {"NotJson", "<html><body>Service Unavailable</body></html>"},
            {"Array", R"([["Name"],["Sword"]])"},
            {"Sheet 1", R"({"values":[["Spaced"],["yes"]]})"},
        };
        // The process id and the test name keep folders apart when several test processes run at
        // once.
        content =
            fs::temp_directory_path() / ("zorel_sheets_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(content / "assets");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before anything can load it. The server already listens by now, being a
        // member, so its address is known.
        std::ofstream(content / "assets" / "GoogleSheetConnectorSettings.json")
            << R"({"type": "SheetConnectorData", "fields": {"apiKey": ")" << KEY
            << R"(", "link": "SHEET-ID", "baseAddress": ")" << server.BaseAddress() << R"("}})";
        // The variable is cleared next because a key from the environment wins over the asset's:
        // one left in the developer's shell would turn the answers into 403.
        Engine::Resources::SetContentRoot(content);
        ::unsetenv("ZOREL_SHEETS_API_KEY");
    }
    void TearDown() override {
        ::unsetenv("ZOREL_SHEETS_API_KEY");
        // With an error code passed, a folder that cannot be removed does not throw out of the
        // teardown.
        std::error_code ignored;
        fs::remove_all(content, ignored);
    }

    // Chooses the response for one request target. The key and path are checked first, so a
    // wrongly built address gets 403 whatever page it names, and an unknown page falls through to
    // 404.
    LoopbackHttpServer::Response Answer(const std::string& target) {
        LoopbackHttpServer::Response r;
        // Takes the text between the prefix and the query. The prefix is 33 characters, so for
        // page "Shop" the '?' stands at 37 and 37 - 33 = 4 characters are kept.
        std::string page = target.substr(PREFIX.size(), target.find('?') - PREFIX.size());
        // Only this one escaped name is turned back; another page name that needs escaping would
        // miss the map and get 404.
        if (page == "Sheet%201") page = "Sheet 1";
        if (!target.starts_with(PREFIX) || !target.ends_with(std::string("?key=") + KEY)) {
            r.Status = 403;
        } else if (page == "Broken") {
            // The body is a valid JSON object on purpose: only the status tells the connector that
            // this fetch failed.
            r.Status = 500;
            r.Body = R"({"error":{"code":500}})";
        } else if (page == "BrokenLong") {
            r.Status = 502;
            // The opening tag and its newline take 7 characters, so the body is exactly 100000
            // bytes, the number the summary line must report.
            r.Body = "<html>\n" + std::string(100000 - 7, 'e');
        } else if (page == "Slow") {
            // A held response is kept back until ReleaseHeld, which lets a test act while the
            // request is still open.
            r.Held = true;
            r.Body = R"({"values":[["Late","Name"],["l","from slow"]]})";
        } else if (page == "Versions") {
            // The first request gets columns A and B with two cells each; later ones get B before
            // A, with one cell for B and none for A. The lock keeps the count right if requests
            // are answered concurrently.
            std::lock_guard lock(versionMutex);
            r.Body = ++versions == 1 ? R"({"values":[["A","B"],["a1","b1"],["a2","b2"]]})"
                                     : R"({"values":[["B","A"],["new b"],[""]]})";
        } else if (auto it = pages.find(page); it != pages.end()) {
            r.Body = it->second;
        } else {
            r.Status = 404;
        }
        return r;
    }

    // Tests the condition before each frame, so no frame runs if it already holds, and gives up
    // with false at the bound instead of hanging. The condition is evaluated once more on return,
    // so one with side effects must bear the extra call.
    bool RunUntil(const std::function<bool()>& done) {
        for (int i = 0; i < FRAME_BOUND && !done(); ++i) {
            rt.Frame(DT);
            std::this_thread::yield();
        }
        return done();
    }
    // Fetches one page through the connector's routine and runs frames until its completion action ran.
    void Fetch(const std::string& page) {
        // The action runs on failed fetches too, so this waits for an end, not for success. A
        // failed assertion here leaves only this helper; the calling test goes on.
        bool done = false;
        SheetConnect::GetDataOnThePage(page, [&] { done = true; }).Forget();
        ASSERT_TRUE(RunUntil([&] { return done; })) << page;
    }

    Engine::Runtime rt;
    // Read by Answer without a lock, so a test must add its pages before it starts the fetch that
    // asks for them.
    std::map<std::string, std::string> pages;
    std::mutex versionMutex;
    int versions = 0;
    // Declared after the map, the mutex and the counter its handler uses. Members are destroyed in
    // reverse order, so the server goes first and cannot answer from destroyed ones.
    LoopbackHttpServer server{[this](const std::string& target) { return Answer(target); }};
    fs::path content;
};

TEST_F(SheetConnectorTest, APageBecomesColumnsEndingAtTheFirstMissingCell) {
    Engine::LogCapture log;
    Fetch("Shop");
    EXPECT_EQ(server.Targets(), (std::vector<std::string>{PREFIX + "Shop?key=" + KEY}));
    // The last row is only ["Shield"], so Price has no cell there and ends after "10", while Name
    // goes on to its second cell.
    EXPECT_EQ(Table(), (std::vector<Column>{{"Name", {"Sword", "Shield"}}, {"Price", {"10"}}}));
    // Success first, then each cell taken in its JSON form, column by column.
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"ZOREL: Sheet Load : Connection Success", "\"Sword\"",
                                                     "\"Shield\"", "\"10\""}));
    EXPECT_EQ(log.Lines()[0].Level, Engine::LogLevel::Info);
    ASSERT_NE(SheetConnectorManager::Instance()->data, nullptr);
    // The key travels in the request's address, so a log line quoting that address would give it
    // away.
    for (const auto& line : log.Texts()) EXPECT_EQ(line.find(KEY), std::string::npos) << line;
}

TEST_F(SheetConnectorTest, ColumnShapes) {
    struct Case {
        std::string Page;
        std::vector<Column> Columns;
    };
    // In "Holes" the cell "x" is dropped with its empty header and Right ends at the short row. In
    // "Typed" column Q stops at null, so the "z" below it is not reached, and the number 10 and
    // the boolean become the texts "10" and "true".
    const Case cases[] = {
        {"Gap", {{"Col", {"a"}}}},                                         // an empty cell ends a column
        {"Holes", {{"Left", {"l1", "l2"}}, {"Right", {"r1"}}}},            // an empty header is no column
        {"Typed", {{"N", {"10", "true", "1.5"}}, {"Q", {"say \"hi\""}}}},  // null counts as empty
        {"NoValues", {}},
        {"Sheet 1", {{"Spaced", {"yes"}}}},  // the page name is escaped into one path segment
    };
    for (const auto& c : cases) {
        // Pages merge into one table, so without this the columns of earlier cases would stand in
        // front of the expected ones.
        SheetConnectorManager::Instance()->sheetDataList.clear();
        Fetch(c.Page);
        EXPECT_EQ(Table(), c.Columns) << c.Page;
    }
    EXPECT_EQ(server.Targets().back(), PREFIX + "Sheet%201?key=" + KEY);
}

TEST_F(SheetConnectorTest, CellsAreLoggedInTheirJsonForm) {
    Engine::LogCapture log;
    Fetch("Typed");
    EXPECT_TRUE(log.Contains("10"));
    // The logged form keeps the outer quotes and the backslashes, whereas the table holds the bare
    // text say "hi".
    EXPECT_EQ(log.Count("\"say \\\"hi\\\"\""), 1u);
    EXPECT_EQ(log.Count("true"), 1u);
}

TEST_F(SheetConnectorTest, AnAnswerWithoutValuesStillBecomesTheDocument) {
    Fetch("NoValues");
    auto* manager = SheetConnectorManager::Instance();
    ASSERT_NE(manager->data, nullptr);
    EXPECT_TRUE(manager->data->IsObject());
    EXPECT_TRUE(manager->sheetDataList.empty());
    // With a document present but no such cell the reader gives nullopt; with no document at all
    // it gives an empty string and logs an error.
    EXPECT_EQ(SheetConnect::GetCell(0, 0), std::nullopt);
}

TEST_F(SheetConnectorTest, LoadingAPageAgainReplacesColumnsInPlace) {
    Fetch("Versions");
    Fetch("Shop");
    // This answer names B before A, yet the table's order stays as first seen. A arrives without
    // cells, and that empties the column instead of leaving a1 and a2 behind.
    Fetch("Versions");
    // A, B keep their first places; B takes the newer cells; A's newer column is empty below its header.
    EXPECT_EQ(Table(), (std::vector<Column>{
                           {"A", {}}, {"B", {"new b"}}, {"Name", {"Sword", "Shield"}}, {"Price", {"10"}}}));
    // A header on two pages holds the cells of the page fetched later, where it first appeared.
    Fetch("Other");
    // Price changes from "10" to "99" in its old place, and Weight, being new, goes to the end.
    EXPECT_EQ(Table(), (std::vector<Column>{{"A", {}},
                                            {"B", {"new b"}},
                                            {"Name", {"Sword", "Shield"}},
                                            {"Price", {"99"}},
                                            {"Weight", {"5"}}}));
}

TEST_F(SheetConnectorTest, FailuresLeaveTableAndDocumentAsTheyWere) {
    Fetch("Shop");
    auto* manager = SheetConnectorManager::Instance();
    // Taken after one good fetch, so the cases below show that a failure neither clears nor
    // replaces what was loaded.
    const auto document = manager->data;
    const auto table = Table();
    struct Case {
        std::string Page;
        std::string Line;
    };
    const Case cases[] = {
        {"Broken", "ZOREL: Sheet Load : Protocol Error"},
        {"Missing", "ZOREL: Sheet Load : Protocol Error"},  // 404
        {"NotJson", "ZOREL: Sheet Load : The answer is not JSON"},
        {"Array", "ZOREL: Sheet Load : The answer is not a JSON object"},
    };
    for (const auto& c : cases) {
        // A fresh capture for each case: "Broken" and "Missing" expect the same line, and a shared
        // log would let the first satisfy the second.
        Engine::LogCapture log;
        Fetch(c.Page);  // the completion action runs in every case
        EXPECT_TRUE(log.Contains(c.Line)) << c.Page;
        bool logged = false;
        // An error may log further lines, so the expected one is found by its start before its
        // level is checked.
        for (const auto& line : log.Lines())
            if (line.Text.starts_with(c.Line)) logged = line.Level == Engine::LogLevel::Error;
        EXPECT_TRUE(logged) << c.Page;
        EXPECT_EQ(manager->data, document) << c.Page;
        EXPECT_EQ(Table(), table) << c.Page;
    }
}

TEST_F(SheetConnectorTest, NoServerIsAConnectionError) {
    // Changes the loaded asset in memory, not the file. This works because loading the same name
    // again gives the connector this same object.
    Engine::Resources::Load<SheetConnectorData>("GoogleSheetConnectorSettings")->baseAddress =
        "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::ClosedPort());
    Engine::LogCapture log;
    Fetch("Shop");
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Texts()[0], "ZOREL: Sheet Load : Connection Error");
    EXPECT_EQ(log.Lines()[0].Level, Engine::LogLevel::Error);
    EXPECT_TRUE(log.Texts()[1].starts_with("ZOREL: Sheet Load : ")) << log.Texts()[1];  // and why
    EXPECT_TRUE(Table().empty());
    EXPECT_EQ(SheetConnectorManager::Instance()->data, nullptr);
}

TEST_F(SheetConnectorTest, ASilentServerEndsAsAConnectionErrorSayingWhy) {
    Engine::HttpLimits limits;
    // Must be set before the fetch starts. The page is held and not released, so these 150 ms are
    // what ends it; the expected text is built from the same limits.
    limits.TotalTimeout = std::chrono::milliseconds(150);
    Engine::HttpClient::Current().SetLimits(limits);
    Engine::LogCapture log;
    Fetch("Slow");  // never released: only the timeout ends it
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{"ZOREL: Sheet Load : Connection Error",
                                        "ZOREL: Sheet Load : " + Engine::HttpTotalTimeoutText(limits)}));
    EXPECT_TRUE(Table().empty());
}

TEST_F(SheetConnectorTest, AnErrorAnswerIsSummedUpInOneBoundedLine) {
    Engine::LogCapture log;
    Fetch("BrokenLong");
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Texts()[0], "ZOREL: Sheet Load : Protocol Error");
    const std::string summary = log.Texts()[1];
    // The body's newline shows as a space between the tag and the first "e", which keeps the
    // summary on one line.
    EXPECT_TRUE(summary.starts_with("ZOREL: Sheet Load : HTTP 502, 100000 bytes: <html> e")) << summary;
    EXPECT_LT(summary.size(), 300u);
    EXPECT_EQ(summary.find('\n'), std::string::npos);
}

TEST_F(SheetConnectorTest, ALargeAnswerLogsABoundedNumberOfCellsAndKeepsThemAll) {
    constexpr int ROWS = 3000;
    std::string json = R"({"values":[["A","B"])";
    // The header is the first of the 3000 rows, so r runs from 1 to 2999 and each column gets 2999
    // cells.
    for (int r = 1; r < ROWS; ++r) json += ",[\"a" + std::to_string(r) + "\",\"b" + std::to_string(r) + "\"]";
    pages["Big"] = json + "]}";
    Engine::LogCapture log;
    Fetch("Big");
    const auto table = Table();
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[1].second.size(), static_cast<std::size_t>(ROWS - 1));
    EXPECT_EQ(table[1].second.back(), "b" + std::to_string(ROWS - 1));
    const std::size_t cells = 2 * (ROWS - 1);
    // Cells are logged column by column, so the whole allowance is spent on A's cells. This count
    // holds only while the limit is no more than 2999.
    EXPECT_EQ(log.Count("\"a"), SheetPage::MAX_LOGGED_CELLS);
    EXPECT_TRUE(log.Contains("ZOREL: Sheet Load : " + std::to_string(cells - SheetPage::MAX_LOGGED_CELLS) +
                             " more cells not logged"));
    // Leaves room for at most four lines besides the cells, such as the success line and the count
    // of the 5998 cells left out.
    EXPECT_LT(log.Lines().size(), SheetPage::MAX_LOGGED_CELLS + 5);
}

// A page of many columns fills the table over several frames, a bounded slice a frame, each header
// found in the table's index rather than by a search of it.
TEST_F(SheetConnectorTest, AWideAnswerEntersItsColumnsASliceAFrame) {
    // Two full slices and a remainder of 5, so the columns need at least three frames and the last
    // slice is a partial one.
    constexpr std::size_t COLUMNS = 2 * SheetConnect::COLUMNS_PER_FRAME + 5;
    std::string headers, cells;
    for (std::size_t c = 0; c < COLUMNS; ++c) {
        headers += (c ? ",\"h" : "\"h") + std::to_string(c) + "\"";
        cells += (c ? ",\"v" : "\"v") + std::to_string(c) + "\"";
    }
    pages["Wide"] = R"({"values":[[)" + headers + "],[" + cells + "]]}";
    Engine::LogCapture log;
    bool done = false;
    SheetConnect::GetDataOnThePage("Wide", [&] { done = true; }).Forget();
    std::size_t before = 0, mostInOneFrame = 0;
    // Called between frames, so the difference is what one frame added. The extra call when
    // RunUntil returns sees no growth and adds 0.
    ASSERT_TRUE(RunUntil([&] {
        std::size_t now = SheetConnectorManager::Instance()->sheetDataList.size();
        mostInOneFrame = std::max(mostInOneFrame, now - before);
        before = now;
        return done;
    }));
    EXPECT_EQ(mostInOneFrame, SheetConnect::COLUMNS_PER_FRAME);
    const auto& table = SheetConnectorManager::Instance()->sheetDataList;
    ASSERT_EQ(table.size(), COLUMNS);
    EXPECT_EQ(table.back().key, "h" + std::to_string(COLUMNS - 1));
    // Needs more than 12345 columns, so COLUMNS_PER_FRAME must stay at 6171 or above for this name
    // to exist.
    EXPECT_EQ(SheetConnectorManager::Instance()->GetListOnTheData("h12345"),
              std::vector<std::string>{"v12345"});
}

TEST_F(SheetConnectorTest, AllPagesAreInFlightAtOnceAndFinishInAnyOrder) {
    auto* manager = SheetConnectorManager::Instance();
    // A column that no page supplies: it can leave the table only by being cleared.
    manager->sheetDataList.push_back(Data{"Stale", {"x"}});
    manager->pageNames = {"Slow", "Shop"};
    Engine::LogCapture log;
    manager->LoadAllDatas();
    EXPECT_TRUE(Table().empty());  // cleared before the fetches start
    // Answers are read on a worker after their success line; the table shows when one is entered.
    ASSERT_TRUE(RunUntil([&] { return server.HeldCount() == 1 && !Table().empty(); }));
    EXPECT_EQ(Table(), (std::vector<Column>{{"Name", {"Sword", "Shield"}}, {"Price", {"10"}}}));
    const auto shopDocument = manager->data;

    server.ReleaseHeld();
    // Slow brings Late and Name. Name is already there and takes the newer cell in place, Late is
    // appended, so two columns become three.
    ASSERT_TRUE(RunUntil([&] { return Table().size() == 3; }));
    EXPECT_EQ(log.Count("Connection Success"), 2u);
    EXPECT_EQ(Table(), (std::vector<Column>{{"Name", {"from slow"}}, {"Price", {"10"}}, {"Late", {"l"}}}));
    EXPECT_NE(manager->data, shopDocument);  // the document of the fetch that succeeded last
    EXPECT_EQ(manager->data->CellText(0, 0), "Late");
}

TEST_F(SheetConnectorTest, GetCellKeepsTheDocumentItTookFirst) {
    Engine::LogCapture log;
    // Asking too early must not fix the reader to "no document": after the fetch below it finds
    // cells.
    EXPECT_EQ(SheetConnect::GetCell(0, 0), "");
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"!!There is no data"}));
    EXPECT_EQ(log.Lines()[0].Level, Engine::LogLevel::Error);

    Fetch("Shop");
    auto* manager = SheetConnectorManager::Instance();
    // Row 0 is the header row, so (2, 0) is the second cell below "Name". The reader sees raw
    // rows, not the merged columns.
    EXPECT_EQ(manager->GetCellOnTheData(0, 0), "Name");
    EXPECT_EQ(manager->GetCellOnTheData(2, 0), "Shield");
    EXPECT_EQ(manager->GetCellOnTheData(2, 1), std::nullopt);  // beyond the row's end
    EXPECT_EQ(manager->GetCellOnTheData(3, 0), std::nullopt);  // beyond the last row
    EXPECT_EQ(manager->GetCellOnTheData(-1, 0), std::nullopt);
    Fetch("Other");
    // Reading the newer document would give "Price" here.
    EXPECT_EQ(manager->GetCellOnTheData(0, 0), "Name");  // still the first document
}

TEST_F(SheetConnectorTest, ColumnLookupsCopyAndReportMissingColumns) {
    auto* manager = SheetConnectorManager::Instance();
    Engine::LogCapture log;
    EXPECT_EQ(manager->GetListOnTheData("Name"), std::nullopt);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"!!There is no collum with this name"}));
    EXPECT_EQ(log.Lines()[0].Level, Engine::LogLevel::Error);

    Fetch("Shop");
    auto list = manager->GetListOnTheData("Name");
    ASSERT_TRUE(list);
    // Changes only the caller's copy; the next lookup must still give the two fetched cells.
    list->push_back("changed");
    EXPECT_EQ(manager->GetListOnTheData("Name"), (std::vector<std::string>{"Sword", "Shield"}));
    EXPECT_EQ(manager->GetListOnTheData("name"), std::nullopt);  // exact, case-sensitive
}

TEST_F(SheetConnectorTest, DemoTakesItsColumnOnItsFirstFrameAndOnLoad) {
    auto* demo = Engine::GameObject::Create("Demo")->AddComponent<SheetDemo>();
    Engine::LogCapture log;
    rt.Frame(DT);
    EXPECT_EQ(demo->l, std::nullopt);  // before the fetch: no such column yet
    EXPECT_TRUE(log.Contains("!!There is no collum with this name"));

    Fetch("Demo");
    // The fetch logged the page's cells, "d1" among them, so they are dropped to leave only what
    // Load itself writes.
    log.Clear();
    demo->Load();
    // These are the cells of Test_2; the logged "d1" is the first cell below the header Test_4.
    EXPECT_EQ(demo->l, (std::vector<std::string>{"b1", "b2"}));
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"d1"}));
}

TEST_F(SheetConnectorTest, TheKeyFromTheEnvironmentWinsAndIsNeverLogged) {
    ::setenv("ZOREL_SHEETS_API_KEY", "env-key-77", 1);
    Engine::LogCapture log;
    Fetch("Shop");  // the server refuses any other key
    // The server accepts only the asset's key, so the 403 and the recorded target both show that
    // the environment's key was sent.
    EXPECT_EQ(server.Targets(), (std::vector<std::string>{PREFIX + "Shop?key=env-key-77"}));
    EXPECT_TRUE(log.Contains("ZOREL: Sheet Load : Protocol Error"));
    for (const auto& line : log.Texts()) EXPECT_EQ(line.find("env-key-77"), std::string::npos) << line;
}

TEST_F(SheetConnectorTest, TheManagerStartsItsPagesPersistsAndEndsItsFetchesWithIt) {
    auto* object = Engine::GameObject::Create("Sheets");
    auto* manager = object->AddComponent<SheetConnectorManager>();
    manager->pageNames = {"Slow"};
    // Set before the first frame, which is when the manager starts; the test makes no load call of
    // its own, so the held request proves that it began the fetch.
    manager->loadOnStart = true;
    EXPECT_EQ(SheetConnectorManager::Instance(), manager);
    ASSERT_TRUE(RunUntil([&] { return server.HeldCount() == 1; }));
    EXPECT_EQ(object->GetScene(), &rt.PersistentScene());

    Engine::Object::Destroy(object);
    // The destruction takes effect in this frame. The capture opens after it, so it sees only what
    // the late answer causes.
    rt.Frame(DT);
    Engine::LogCapture log;
    server.ReleaseHeld();
    ASSERT_TRUE(RunUntil([&] { return Engine::HttpClient::Current().InFlight() == 0; }));
    // A few frames after the client is idle give a routine that had wrongly survived the chance to
    // resume and log.
    for (int i = 0; i < 3; ++i) rt.Frame(DT);
    EXPECT_FALSE(log.Contains("ZOREL: Sheet Load"));
}

TEST_F(SheetConnectorTest, WithoutTheSettingsAssetNoRequestIsSent) {
    auto empty = content / "empty";
    fs::create_directories(empty);
    Engine::Resources::SetContentRoot(empty);
    Engine::LogCapture log;
    bool done = false;
    SheetConnect::GetDataOnThePage("Shop", [&] { done = true; }).Forget();
    // True before a single frame has run: without settings the routine ends at once, and still
    // calls its completion action so that a waiting caller is not left hanging.
    EXPECT_TRUE(done);
    EXPECT_TRUE(log.Contains("ZOREL: Sheet Load : Settings asset GoogleSheetConnectorSettings is missing"));
    for (int i = 0; i < 10; ++i) rt.Frame(DT);
    EXPECT_TRUE(server.Targets().empty());
}

TEST(SheetConnectorSettings, TheShippedAssetPointsAtTheServiceAndHoldsNoKey) {
    Engine::Runtime world;
    Engine::Resources::SetContentRoot(ZOREL_CONTENT_DIR);
    auto* settings = Engine::Resources::Load<SheetConnectorData>("GoogleSheetConnectorSettings");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->apiKey, "");
    EXPECT_EQ(settings->baseAddress, "https://sheets.googleapis.com");
    // Only the link is set, so the addresses below also check the default base address of a new
    // settings object.
    SheetConnectorData custom;
    custom.link = "1AbC";
    EXPECT_EQ(SheetConnect::BuildUrl(custom, "Page", "K"),
              "https://sheets.googleapis.com/v4/spreadsheets/1AbC/values/Page?key=K");
    EXPECT_EQ(SheetConnect::BuildUrl(custom, "A b/c?d", "K"),
              "https://sheets.googleapis.com/v4/spreadsheets/1AbC/values/A%20b%2Fc%3Fd?key=K");
    // A key is one query value: "#" must not end the address, "&" must not add a parameter.
    EXPECT_EQ(SheetConnect::BuildUrl(custom, "Page", "a#b&admin=1"),
              "https://sheets.googleapis.com/v4/spreadsheets/1AbC/values/Page?key=a%23b%26admin%3D1");
}

}  // namespace
}  // namespace Zorel::SheetConnector
