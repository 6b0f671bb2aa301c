// The file save: round trips in the three formats, defaults for missing files, the logged failures,
// and writes that replace the target only when complete (including one that fails part-way).
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "engine/core/Log.h"
#include "game/save/ZorelFileSave.h"

namespace Zorel::Save {
namespace {

namespace fs = std::filesystem;

// The value that goes through each format: a number, text, a list and an optional, so a round trip
// covers a scalar, a string, a sequence and a member that may be absent. A default-made one is
// also what the tests expect when nothing could be read.
struct SaveData {
    int Level = 0;
    std::string Name;
    std::vector<int> Items;
    std::optional<double> Best;
    // Compares all four members in order, so a member added later is checked too, but it must also
    // be named in the description below or it comes back at its default.
    friend bool operator==(const SaveData&, const SaveData&) = default;
};
// The empty parentheses mean no base classes. The names listed here become the JSON keys, in this
// order, which the exact text compared in the first test depends on.
BOOST_DESCRIBE_STRUCT(SaveData, (), (Level, Name, Items, Best))

struct Opaque {  // no description: no serialiser can write it
    int Hidden = 1;
};

// Every member differs from its default, so a read that fell back to SaveData{} cannot pass for
// this one. 12.5 is exact in binary, so comparing it with == is sound.
const SaveData SAMPLE{7, "Zörel", {1, 2, 3}, 12.5};

// Each test works in its own directory, named by process id and test name, so test processes
// running side by side do not meet and Files() lists just what this test left.
class FileSaveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("zorel_file_save_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // The overload with an error code does not throw, so a failed clean-up cannot turn a
        // passed test into a failed one.
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    static std::string Content(const std::string& path) {
        // Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an
        // empty string.
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Lists the direct entries only, names starting with a dot included, so a temporary file left
    // beside a target shows up. A directory iterator has no fixed order, hence the sort.
    std::vector<std::string> Files() const {
        std::vector<std::string> out;
        for (auto& entry : fs::directory_iterator(dir)) out.push_back(entry.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    fs::path dir;
};

// The tests use the numeric values 0, 1 and 2 as file name endings, so "data1" is the XML file and
// "data2" the JSON one.
constexpr FileFormat FORMATS[] = {FileFormat::Binary, FileFormat::Xml, FileFormat::Json};

TEST_F(FileSaveTest, EachFormatReadsBackWhatItWrote) {
    for (FileFormat format : FORMATS) {
        ZorelFileSave save(format);
        std::string path = Path("data" + std::to_string(static_cast<int>(format)));
        Engine::LogCapture log;
        save.WriteToFile(path, SAMPLE);
        EXPECT_EQ(save.ReadFromFile<SaveData>(path), SAMPLE);
        // The same path takes a much shorter value now; bytes left over from the sample would
        // spoil the next read.
        save.WriteToFile(path, 42);
        // The default of 5 differs from the stored 42, so falling back to it would be noticed.
        EXPECT_EQ(save.ReadFromFile<int>(path, 5), 42);
        save.WriteToFile(path, std::string("text"));
        EXPECT_EQ(save.ReadFromFile<std::string>(path), "text");
        EXPECT_TRUE(log.Lines().empty()) << static_cast<int>(format);
    }
    // The formats are what they say: CBOR, XML, compact JSON.
    EXPECT_EQ(Content(Path("data1")).rfind("<?xml", 0), 0u);
    // The loop left the string "text" in data2, so the sample is written again before its exact
    // text is compared.
    ZorelFileSave(FileFormat::Json).WriteToFile(Path("data2"), SAMPLE);
    EXPECT_EQ(Content(Path("data2")), R"({"Level":7,"Name":"Zörel","Items":[1,2,3],"Best":12.5})");
}

TEST_F(FileSaveTest, AMissingFileGivesTheDefaultsWithoutALine) {
    Engine::LogCapture log;
    for (FileFormat format : FORMATS) {
        ZorelFileSave save(format);
        EXPECT_EQ(save.ReadFromFile<SaveData>(Path("absent")), SaveData{});
        EXPECT_EQ(save.ReadFromFile<SaveData>(Path("absent"), SAMPLE), SAMPLE);
        EXPECT_EQ(save.ReadFromFile<std::optional<int>>(Path("absent")), std::nullopt);
        EXPECT_EQ(save.ReadFromFile<int>(Path("absent"), 9), 9);
        // A directory is not a file.
        EXPECT_EQ(save.ReadFromFile<int>(dir.string(), 9), 9);
    }
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(FileSaveTest, AnUnreadableFileGivesTheTypesDefaultAndOneLine) {
    std::ofstream(Path("empty")).close();
    std::ofstream(Path("garbage")) << "\xff\x01 not any format";
    // A well-formed file, but of another format: the XML and binary readers must refuse it just as
    // they refuse garbage.
    ZorelFileSave(FileFormat::Json).WriteToFile(Path("json"), SAMPLE);
    struct Case {
        FileFormat Format;
        std::string File;
    };
    for (const auto& c : {Case{FileFormat::Binary, "empty"}, Case{FileFormat::Xml, "empty"},
                          Case{FileFormat::Json, "empty"}, Case{FileFormat::Binary, "garbage"},
                          Case{FileFormat::Xml, "garbage"}, Case{FileFormat::Json, "garbage"},
                          Case{FileFormat::Xml, "json"}, Case{FileFormat::Binary, "json"}}) {
        // A new capture for each case, so the count of one line below belongs to this read alone.
        Engine::LogCapture log;
        // The caller's default stands in only for a missing file.
        EXPECT_EQ(ZorelFileSave(c.Format).ReadFromFile<SaveData>(Path(c.File), SAMPLE), SaveData{}) << c.File;
        ASSERT_EQ(log.Lines().size(), 1u) << c.File;
        EXPECT_EQ(log.Lines()[0].Level, Engine::LogLevel::Error);
        // rfind with position 0 matches only at the start, so this checks the prefix and leaves
        // the rest of the message free.
        EXPECT_EQ(
            log.Lines()[0].Text.rfind("Error while loading: Read ERRORS-file.\nEngine::SerializeError: ", 0),
            0u)
            << log.Lines()[0].Text;
    }
}

TEST_F(FileSaveTest, AWriteIntoAMissingDirectoryCreatesNothing) {
    for (FileFormat format : FORMATS) {
        Engine::LogCapture log;
        ZorelFileSave(format).WriteToFile(Path("no/such/dir/file"), SAMPLE);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].Text.rfind("Error while saving: Read ERRORS-file.\nstd::system_error: ", 0),
                  0u)
            << log.Lines()[0].Text;
    }
    // Not even the first missing directory, "no", may have been made.
    EXPECT_TRUE(Files().empty());
}

TEST_F(FileSaveTest, AValueThatCannotBeWrittenLeavesTheEarlierFile) {
    for (FileFormat format : FORMATS) {
        ZorelFileSave save(format);
        std::string path = Path("kept" + std::to_string(static_cast<int>(format)));
        save.WriteToFile(path, SAMPLE);
        const std::string before = Content(path);
        Engine::LogCapture log;
        // This compiles although the type has no description; the failure comes at run time and is
        // logged, not thrown.
        save.WriteToFile(path, Opaque{});
        // JSON text must be UTF-8; the failure comes when the text is made, before the file is touched.
        if (format == FileFormat::Json) save.WriteToFile(path, std::string("\xC3("));
        // JSON has two failed writes here, the opaque value and the invalid UTF-8; the other
        // formats have one.
        EXPECT_EQ(log.Count("Error while saving: Read ERRORS-file.\n"), format == FileFormat::Json ? 2u : 1u);
        EXPECT_EQ(Content(path), before);
        EXPECT_EQ(save.ReadFromFile<SaveData>(path), SAMPLE);
    }
    EXPECT_EQ(Files(), (std::vector<std::string>{"kept0", "kept1", "kept2"}));
}

// The process may write no file beyond `bytes` while this lives; the write past it fails (EFBIG)
// instead of raising SIGXFSZ.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        // The signal is ignored before the limit drops, since the default action of SIGXFSZ ends
        // the process. The destructor undoes the two in reverse order.
        _previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &_previous);
        // Only the soft limit is lowered. The hard one stays, because a process without privileges
        // could not raise it again afterwards.
        rlimit limited = _previous;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &_previous);
        std::signal(SIGXFSZ, _previousHandler);
    }

  private:
    rlimit _previous{};
    void (*_previousHandler)(int) = nullptr;
};

TEST_F(FileSaveTest, AWriteThatFailsPartWayLeavesTheEarlierContentAndNoPartialFile) {
    SaveData big = SAMPLE;
    // Each number takes seven bytes in JSON with its comma, about 700 KB in all, so the write is
    // sure to pass the 4096-byte limit.
    big.Items.assign(100000, 123456);
    for (FileFormat format : FORMATS) {
        ZorelFileSave save(format);
        std::string path = Path("target" + std::to_string(static_cast<int>(format)));
        save.WriteToFile(path, SAMPLE);
        const std::string before = Content(path);
        Engine::LogCapture log;
        {
            // The limit holds for the whole process, so its scope is this one write and ends
            // before the checks.
            FileSizeLimit limit(4096);  // the first 4 KiB are written, the rest fails
            save.WriteToFile(path, big);
        }
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].Text.find("File too large"), std::string::npos) << log.Lines()[0].Text;
        EXPECT_EQ(Content(path), before);
        // Without the limit the same write goes through.
        save.WriteToFile(path, big);
        EXPECT_EQ(save.ReadFromFile<SaveData>(path), big);
    }
    // The three targets and nothing else: the failed writes left no temporary file behind.
    EXPECT_EQ(Files(), (std::vector<std::string>{"target0", "target1", "target2"}));
}

TEST_F(FileSaveTest, ReplacingAFileKeepsItsPermissions) {
    std::string path = Path("shared");
    ZorelFileSave save(FileFormat::Json);
    save.WriteToFile(path, 1);
    // The word struct is needed, because stat is also the name of the function.
    struct stat fresh {};
    ASSERT_EQ(::stat(path.c_str(), &fresh), 0);
    EXPECT_EQ(fresh.st_mode & 0777, 0644u);
    ::chmod(path.c_str(), 0664);
    save.WriteToFile(path, 2);
    struct stat replaced {};
    ASSERT_EQ(::stat(path.c_str(), &replaced), 0);
    // The group write bit is not in the 0644 of a fresh file, so finding it here means it was
    // carried over from the file replaced.
    EXPECT_EQ(replaced.st_mode & 0777, 0664u);
    EXPECT_EQ(save.ReadFromFile<int>(path), 2);
}

TEST_F(FileSaveTest, ASaveThroughALinkWritesItsTargetAndKeepsTheLink) {
    fs::create_directories(dir / "real");
    const std::string target = Path("real/save.json"), link = Path("link.json");
    ZorelFileSave save(FileFormat::Json);
    save.WriteToFile(target, 1);
    // The link's target is relative, so it is resolved from the directory that holds the link.
    fs::create_symlink("real/save.json", link);
    save.WriteToFile(link, 2);
    // symlink_status looks at the link itself without following it. Renaming a new file onto the
    // link's path would have put a plain file in its place.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
    EXPECT_EQ(save.ReadFromFile<int>(target), 2);
    EXPECT_EQ(save.ReadFromFile<int>(link), 2);
    EXPECT_EQ(Files(), (std::vector<std::string>{"link.json", "real"}));
}

TEST_F(FileSaveTest, TheFileASaveCutOffByACrashLeftIsTakenOverByTheNext) {
    const std::string path = Path("save.json");
    ZorelFileSave save(FileFormat::Json);
    save.WriteToFile(path, 1);
    // What a save killed between creating its new file and renaming it leaves beside the target.
    std::ofstream(Path(".save.json.tmp")) << "{\"half";
    save.WriteToFile(path, 2);
    EXPECT_EQ(save.ReadFromFile<int>(path), 2);
    EXPECT_EQ(Files(), (std::vector<std::string>{"save.json"}));
}

TEST_F(FileSaveTest, AFormatOutsideTheThreeHasNoHandler) {
    // The three formats have the values 0 to 2, so 3 is the first one outside them.
    ZorelFileSave save(static_cast<FileFormat>(3));
    std::ofstream(Path("present")) << "1";
    Engine::LogCapture log;
    // Calling an empty std::function throws this. It reaches the caller and, unlike the failures
    // above, is not logged.
    EXPECT_THROW(save.WriteToFile(Path("x"), 1), std::bad_function_call);
    EXPECT_THROW((void)save.ReadFromFile<int>(Path("present")), std::bad_function_call);
    EXPECT_EQ(save.ReadFromFile<int>(Path("absent"), 4), 4);  // no file: no handler needed
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(fs::exists(Path("x")));
}

}  // namespace
}  // namespace Zorel::Save
