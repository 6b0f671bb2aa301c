// PreferenceStore recovery: a damaged or foreign file is moved aside untouched, logged once, and replaced
// by a fresh, writable store; a location that cannot hold a file leaves the store in memory.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/support/TempDir.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

// Each test's folder: fresh, and gone with the test.
class TempDir : public Testing::TempDir {
  public:
    TempDir() : Testing::TempDir("prefs-recovery") {}
};

using Bytes = std::string;

// A file that cannot be opened reads as empty Bytes instead of raising an error, so a missing file
// shows up as a failed comparison in the caller.
Bytes ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Truncating means a shorter write leaves no tail of the old content behind. The stream closes on
// return, so the bytes are in the file before a store opens it.
void WriteBytes(const fs::path& file, const Bytes& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Repeatable pseudo-random bytes: the same seed gives the same content on every run, and different
// seeds tell two files apart. The unsigned arithmetic wraps at 32 bits by design.
Bytes Garbage(std::size_t size, std::uint32_t seed) {
    Bytes bytes(size, '\0');
    for (auto& b : bytes) {
        seed = seed * 1664525u + 1013904223u;
        // The top byte is taken because the low bits of this kind of generator repeat after short
        // cycles.
        b = static_cast<char>(seed >> 24);
    }
    return bytes;
}

// Appends to the whole file name and keeps the extension, as SQLite does for its side files:
// "prefs.db" with "-wal" gives "prefs.db-wal".
fs::path WithSuffix(const fs::path& file, const char* suffix) {
    return fs::path(file.string() + suffix);
}

/// The damaged copies next to `file`, without their own side files.
std::vector<fs::path> CorruptCopies(const fs::path& file) {
    std::vector<fs::path> copies;
    // For prefs.db this matches names such as "prefs.db.corrupt-...". The order of the result is
    // whatever the directory yields, so callers must not rely on it.
    const std::string prefix = file.filename().string() + ".corrupt-";
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0 && !name.ends_with("-wal") && !name.ends_with("-shm"))
            copies.push_back(entry.path());
    }
    return copies;
}

// Counts errors only; lines of other levels may be present without failing a test. Each comparison
// adds 0 or 1.
std::size_t ErrorCount(const LogCapture& log) {
    std::size_t count = 0;
    for (const auto& line : log.Lines()) count += line.Level == LogLevel::Error;
    return count;
}

/// A real store file of several pages, closed so that everything sits in the main file.
Bytes ValidDatabase(const fs::path& file) {
    {
        auto store = PreferenceStore::Open(file);
        // 300 values of 100 bytes are 30000 bytes before keys and overhead, more than seven pages
        // of 4096. The damages that aim at pages 2 to 5 need that size.
        for (int i = 0; i < 300; ++i) store->SetString(fmt::format("key.{}", i), std::string(100, 'v'));
    }
    // A WAL that is absent and one that is empty are both fine. Content left in it would mean the
    // bytes returned here are not the whole database.
    EXPECT_FALSE(fs::exists(WithSuffix(file, "-wal")) && fs::file_size(WithSuffix(file, "-wal")) > 0);
    return ReadBytes(file);
}

// A failed ASSERT leaves only this helper, not the test that called it, so the caller carries on
// with whatever file exists.
void ExecSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Unit for aiming damage at SQLite's pages, which are numbered from 1: page 1 starts at byte 0,
// page 2 at 4096, page 3 at 8192.
constexpr std::size_t kPage = 4096;

struct Damage {
    const char* Name;
    // Gets a path in an existing folder where no file is yet, and must leave the damaged main file
    // there.
    std::function<void(const fs::path&)> Apply;
};

const Damage kDamages[] = {
    {"garbage bytes", [](const fs::path& f) { WriteBytes(f, Garbage(3 * kPage + 17, 1)); }},
    {"short text file", [](const fs::path& f) { WriteBytes(f, "volume=7\nmusic=on\n"); }},
    {"header magic overwritten",
     [](const fs::path& f) {
         Bytes b = ValidDatabase(f);
         // A SQLite file starts with a 16-byte magic string. The replacement is exactly 16
         // characters long, so nothing after it shifts and the header text is the only damage.
         b.replace(0, 16, "NOT SQLITE AT AL");
         WriteBytes(f, b);
     }},
    {"table root page overwritten",
     [](const fs::path& f) {
         Bytes b = ValidDatabase(f);
         // Overwrites bytes 4096 to 8191, which is page 2. Page 1 with the header and schema stays
         // intact, so looking at the header alone would not reveal this damage.
         b.replace(kPage, kPage, Garbage(kPage, 2));
         WriteBytes(f, b);
     }},
    {"leaf pages zeroed",
     [](const fs::path& f) {
         Bytes b = ValidDatabase(f);
         // Pages 3 to 5 are zeroed, bytes 8192 to 20479. Asking for six pages makes sure the hole
         // lies inside the file and the file keeps its length.
         ASSERT_GE(b.size(), 6 * kPage);
         b.replace(2 * kPage, 3 * kPage, Bytes(3 * kPage, '\0'));
         WriteBytes(f, b);
     }},
    {"truncated mid-file",
     [](const fs::path& f) {
         Bytes b = ValidDatabase(f);
         // Half of a whole number of pages is a multiple of 2048, so the extra 100 bytes make the
         // cut fall inside a page. A file of 40960 bytes shrinks to 20580: five pages and 100
         // bytes.
         b.resize(b.size() / 2 + 100);
         WriteBytes(f, b);
     }},
    {"another program's database",
     [](const fs::path& f) {
         // A healthy SQLite file with no prefs table. Being readable is not enough: the store must
         // set it aside and not add its own table to it.
         ExecSql(f, "CREATE TABLE songs(title TEXT, plays INTEGER); INSERT INTO songs VALUES('a', 3)");
     }},
    {"foreign prefs table",
     [](const fs::path& f) {
         // Here the table name matches but the columns do not, so a check for the name alone would
         // accept the file.
         ExecSql(f,
                 "CREATE TABLE prefs(id INTEGER PRIMARY KEY, name TEXT); INSERT INTO prefs VALUES(1, 'x')");
     }},
};

// GoogleTest finds this overload by argument-dependent lookup and prints the damage by name in
// failure messages.
void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.Name;
}

class PrefsRecovery : public ::testing::TestWithParam<Damage> {};

// Runs once per entry of kDamages. The first open must recover, and the second must find an
// ordinary store, which shows that the recovery is complete and not repeated.
TEST_P(PrefsRecovery, MovesTheFileAsideAndStartsEmpty) {
    TempDir dir;
    const fs::path file = dir.Path() / "prefs.db";
    GetParam().Apply(file);
    // SQLite may have left side files of its own while building the fixture; judge the main file only.
    fs::remove(WithSuffix(file, "-wal"));
    fs::remove(WithSuffix(file, "-shm"));
    // Taken after the fixture is finished and before the store sees the file, as the reference for
    // the untouched copy.
    const Bytes damaged = ReadBytes(file);

    {
        LogCapture log;
        auto store = PreferenceStore::Open(file);
        // A store held in memory reports an empty path. It would also be empty and writable, so
        // without this check several of the later ones would pass for the wrong reason.
        ASSERT_EQ(store->File(), file) << "fell back to memory";
        EXPECT_TRUE(store->Entries().empty());

        auto copies = CorruptCopies(file);
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_TRUE(ReadBytes(copies[0]) == damaged) << "the damaged bytes changed";
        // This must hold before front() is called below, which needs at least one captured line.
        ASSERT_EQ(ErrorCount(log), 1u);
        const std::string line = log.Lines().front().Text;
        EXPECT_NE(line.find(file.string()), std::string::npos) << line;
        EXPECT_NE(line.find(copies[0].string()), std::string::npos) << line;
        EXPECT_NE(line.find('('), std::string::npos) << "no reason given: " << line;

        // The replacement has to take writes as well as open. The block then closes the store, so
        // the second open reads this value from disk.
        store->SetInt("fresh", 1);
        EXPECT_EQ(store->GetInt("fresh"), 1);
    }
    // A new capture, so the error of the first open is not counted again. No errors, one entry and
    // still one copy together mean the fresh file was accepted as it is.
    LogCapture log;
    auto store = PreferenceStore::Open(file);
    EXPECT_EQ(ErrorCount(log), 0u);
    EXPECT_EQ(store->GetInt("fresh"), 1);
    EXPECT_EQ(store->Entries().size(), 1u);
    EXPECT_EQ(CorruptCopies(file).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Damages, PrefsRecovery, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<Damage>& test) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names: "another program's database" becomes
                             // "another_program_s_database". Damage names must still differ after
                             // this replacement.
                             std::string name = test.param.Name;
                             for (auto& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

TEST(PrefsRecoverySideFiles, StaleWalMovesAlongAndIsNotReplayed) {
    TempDir dir;
    const fs::path file = dir.Path() / "prefs.db";
    // The seeds differ between the three files, so finding these bytes somewhere proves which file
    // they came from.
    const Bytes wal = Garbage(2 * kPage, 3);
    WriteBytes(file, Garbage(kPage, 4));
    WriteBytes(WithSuffix(file, "-wal"), wal);
    WriteBytes(WithSuffix(file, "-shm"), Garbage(32768, 5));

    LogCapture log;
    auto store = PreferenceStore::Open(file);
    ASSERT_EQ(store->File(), file);
    auto copies = CorruptCopies(file);
    ASSERT_EQ(copies.size(), 1u);
    // The side file must take the new name of its main file plus the suffix, so the damaged set
    // stays together.
    EXPECT_TRUE(ReadBytes(WithSuffix(copies[0], "-wal")) == wal) << "the old WAL did not move along";
    // Compares content, not existence, because the fresh store may have a WAL of its own under
    // this name.
    EXPECT_FALSE(ReadBytes(WithSuffix(file, "-wal")) == wal) << "the old WAL stayed with the fresh file";
    store->SetString("works", "yes");
    store.reset();
    store = PreferenceStore::Open(file);
    EXPECT_EQ(store->GetString("works"), "yes");
    // The capture has been active since before the first open, so this also shows that the reopen
    // logged no error.
    EXPECT_EQ(ErrorCount(log), 1u);
}

TEST(PrefsRecoverySideFiles, RepeatedDamageNeverOverwritesAnEarlierCopy) {
    TempDir dir;
    const fs::path file = dir.Path() / "prefs.db";
    const Bytes first = Garbage(kPage, 6);
    const Bytes second = Garbage(kPage, 7);
    LogCapture log;
    // Likely within one second, so the second copy needs a name of its own.
    WriteBytes(file, first);
    // Closing at once ends the store's use of the file before the test replaces it.
    PreferenceStore::Open(file).reset();
    fs::remove(file);
    WriteBytes(file, second);
    PreferenceStore::Open(file).reset();

    auto copies = CorruptCopies(file);
    ASSERT_EQ(copies.size(), 2u);
    // Directory order is unspecified, so either copy may come first. Both contents must be there:
    // two files holding the same bytes would mean one damaged file was lost.
    std::vector<Bytes> contents = {ReadBytes(copies[0]), ReadBytes(copies[1])};
    EXPECT_TRUE((contents[0] == first && contents[1] == second) ||
                (contents[0] == second && contents[1] == first));
    EXPECT_EQ(ErrorCount(log), 2u);
}

// A location that can be read but not written: the store reads what is there and keeps changes in
// memory, saying so once. Run in a child process, which may give up its rights or its disk space alone.
TEST(PrefsUnwritableLocation, ReadsTheSavedEntriesAndKeepsChangesInMemory) {
    struct Case {
        const char* Name;
        std::function<void(const fs::path& dir, const fs::path& file)> Prepare;  // in the parent
        std::function<void()> Restrict;                                          // in the child
    };
    // Serves as both user and group id in the chown below.
    constexpr uid_t NOBODY = 65534;
    const Case cases[] = {
        {"read-only folder",
         [](const fs::path& dir, const fs::path& file) {
             // Root writes anywhere: the child then runs as another user, who owns the file but not the
             // folder.
             if (geteuid() == 0)
                 ASSERT_EQ(chown(file.c_str(), NOBODY, NOBODY), 0);
             else
                 fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
         },
         [] {
             // Rights are dropped only in the child, since a process cannot take them back. Exit
             // code 90 lies above the highest possible count of failed checks, so it cannot be
             // mistaken for one.
             if (geteuid() == 0 && setuid(NOBODY) != 0) _exit(90);
         }},
        {"full disk", [](const fs::path&, const fs::path&) {},
         [] {
             // Exceeding the file size limit raises SIGXFSZ, which kills the process by default.
             // With the signal ignored the write fails with an error instead, and the store gets
             // to handle it.
             signal(SIGXFSZ, SIG_IGN);
             rlimit none{0, 0};
             if (setrlimit(RLIMIT_FSIZE, &none) != 0) _exit(90);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TempDir dir;
        const fs::path file = dir.Path() / "prefs.db";
        {
            // The store is closed before fork(), because an SQLite connection must not be carried
            // into a child process.
            auto store = PreferenceStore::Open(file);
            store->SetInt("Level_Totalint", 4);
            store->SetString("name", "saved");
        }
        c.Prepare(dir.Path(), file);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            c.Restrict();
            LogCapture log;
            auto store = PreferenceStore::Open(file);
            // GoogleTest failures in the child would not reach the parent, so each failed check
            // adds 1 and the sum travels back as the exit status.
            int failures = 0;
            failures += store->GetInt("Level_Totalint") != 4;
            failures += store->GetString("name") != "saved";
            failures += !store->File().empty();
            failures += ErrorCount(log) != 1;
            // Saves() must report false here, since the store keeps its changes in memory.
            failures += store->Saves();
            store->SetInt("Level_Totalint", 5);
            failures += store->GetInt("Level_Totalint") != 5;
            // _exit() runs no destructors, so the child's copy of the TempDir does not delete the
            // folder while the parent still needs it.
            _exit(failures);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The printed number is the raw wait status, not the exit code: on Linux two failed checks
        // show up as 512.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
        // Gives back the write permission taken in Prepare, which the reopen and the removal of
        // the folder need.
        fs::permissions(dir.Path(), fs::perms::owner_all);
        auto store = PreferenceStore::Open(file);
        // The child set 5 in its own memory, so the file must still hold the 4 saved before the
        // fork.
        EXPECT_EQ(store->GetInt("Level_Totalint"), 4) << "nothing was written";
    }
}

TEST(PrefsUnusableLocation, FallsBackToMemoryAndTouchesNothing) {
    struct Case {
        const char* Name;
        // Builds the obstacle and returns the path to open, which cannot become a regular file in
        // either case.
        std::function<fs::path(const fs::path& dir)> Prepare;
    };
    const Case cases[] = {
        {"parent is a regular file",
         [](const fs::path& d) {
             WriteBytes(d / "notadir", "keep me");
             return d / "notadir" / "prefs.db";
         }},
        {"path is a directory",
         [](const fs::path& d) {
             // The directory is not empty, so a store that tried to remove or replace it would
             // change the listing.
             fs::create_directories(d / "prefs.db" / "inside");
             return d / "prefs.db";
         }},
    };
    // A snapshot of the whole tree: each path with its content, directories with an empty one.
    // Sorting makes two snapshots comparable, as iteration order is unspecified.
    auto listing = [](const fs::path& d) {
        std::vector<std::pair<std::string, Bytes>> files;
        for (const auto& entry : fs::recursive_directory_iterator(d))
            files.emplace_back(entry.path().string(), entry.is_regular_file() ? ReadBytes(entry.path()) : "");
        std::sort(files.begin(), files.end());
        return files;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TempDir dir;
        const fs::path file = c.Prepare(dir.Path());
        const auto before = listing(dir.Path());
        LogCapture log;
        auto store = PreferenceStore::Open(file);
        EXPECT_TRUE(store->File().empty());
        ASSERT_EQ(ErrorCount(log), 1u);
        EXPECT_NE(log.Lines().front().Text.find(file.string()), std::string::npos);
        store->SetInt("session", 5);
        EXPECT_EQ(store->GetInt("session"), 5);
        // Closing comes before the second listing, so a file written only on close would be
        // noticed too.
        store.reset();
        EXPECT_EQ(listing(dir.Path()), before);
    }
}

}  // namespace
}  // namespace Engine
