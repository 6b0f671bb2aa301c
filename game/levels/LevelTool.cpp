/*
 * Carries out the tool's commands on level files and turns thrown errors into message lines and
 * exit statuses. Commands that take several files handle each in its own try block, so one bad
 * file does not hide the problems of the next. The rating commands share RateAll, which must
 * succeed for every file before any figures are printed, because tables and level numbers rest on
 * ratings standing in the same order as the files. ParseShape and ParseSize report bad text by
 * returning false rather than by throwing.
 */
#include "game/levels/LevelTool.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "game/levels/CurveChart.h"
#include "game/levels/LevelGraph.h"

namespace Zorel::Levels {

// A failure sets the status to 1 but the loop goes on, so files before and after the bad one are
// still rewritten. The success line comes last in the try block and appears only once the write
// has returned.
int RunBlockers(const std::vector<std::string>& files, std::ostream& out, std::ostream& err) {
    int status = 0;
    for (auto& file : files) {
        try {
            auto level = ReadLevelFile(file, file);
            WriteBlockers(level);
            WriteLevelFile(file, level);
            out << file << ": blockers of " << level.Cubes.size() << " cubes written\n";
        } catch (const std::exception& e) {
            err << e.what() << "\n";
            status = 1;
        }
    }
    return status;
}

// A file that cannot be read counts as a problem like any other: the exception's text joins the
// list, goes to `out`, and makes the status 1.
int RunValidate(const std::vector<std::string>& files, bool firstIsTutorial, int tutorialHints,
                std::ostream& out) {
    int status = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::vector<std::string> problems;
        try {
            auto level = ReadLevelFile(files[i], files[i]);
            problems = Validate(level, files[i],
                                {.FirstLevel = firstIsTutorial && i == 0, .TutorialHints = tutorialHints});
            // Validate sees one level at a time, so the rule about a level's place in the list is
            // checked here, where the index is known.
            if (i > 0 && firstIsTutorial && level.TutorialLateCube)
                problems.push_back(files[i] + ": only the first level runs the tutorial");
        } catch (const std::exception& e) {
            problems.push_back(e.what());
        }
        for (auto& p : problems) out << p << "\n";
        if (!problems.empty()) status = 1;
    }
    return status;
}

// Reading and solving have separate try blocks because their messages differ: only a level that
// was read but could not be solved gets the file name in front and the hint to run validate.
int RunSolve(const std::string& file, std::ostream& out, std::ostream& err) {
    LevelData level;
    try {
        level = ReadLevelFile(file, file);
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        return 1;
    }
    try {
        auto solution = Solve(level);
        out << "order:";
        for (int id : solution.Order) out << ' ' << id;
        out << "\ndepth: " << solution.Depth << "\nfree: " << solution.Free << "\n";
        return 0;
    } catch (const std::exception& e) {
        err << file << ": " << e.what() << " (validate says more)\n";
        return 1;
    }
}

namespace {

// Rates each file, reporting the ones that cannot be read or played; false when any could not.
bool RateAll(const std::vector<std::string>& files, int seeds, std::vector<LevelRating>& ratings,
             std::ostream& err) {
    bool ok = true;
    for (auto& file : files) {
        try {
            ratings.push_back(Rate(ReadLevelFile(file, file), {.Seeds = seeds}));
        } catch (const std::exception& e) {
            err << file << ": " << e.what() << "\n";
            ok = false;
        }
    }
    // A failed file adds nothing to `ratings`, so ratings[i] belongs to files[i] only when this
    // returns true. Callers must stop on false.
    return ok;
}

// Writes at least one line, so a curve that keeps the rules is told apart from one that was not
// checked.
void PrintProblems(const std::vector<LevelRating>& ratings, std::ostream& out) {
    auto problems = CurveProblems(ratings);
    if (problems.empty()) out << "curve rules: kept\n";
    for (auto& p : problems) out << "curve rules: " << p << "\n";
}

}  // namespace

int RunRate(const std::vector<std::string>& files, int seeds, std::ostream& out, std::ostream& err) {
    std::vector<LevelRating> ratings;
    if (!RateAll(files, seeds, ratings, err)) return 1;
    // 5 is the length of the heading "level"; the first column never gets narrower than that, and
    // grows to the longest file name.
    std::size_t width = 5;
    for (auto& f : files) width = std::max(width, f.size());
    out << fmt::format(
        "{:<{}}  {:>5} {:>5} {:>5} | {:>15} {:>7} {:>6} | {:>16} {:>7} {:>6} {:>5} | {:>12} {:>6} "
        "{:>5}\n",
        "level", width, "cubes", "depth", "free", "looking taps", "bumps", "score", "hasty taps", "bumps",
        "score", "min", "careful turns", "score", "min");
    for (std::size_t i = 0; i < files.size(); ++i) {
        auto& r = ratings[i];
        auto &l = r.Of(Player::Looking), &h = r.Of(Player::Hasty), &c = r.Of(Player::Careful);
        // Each mean and its spread in brackets together fill one heading column: 7 + 1 + 7 = 15
        // for the looking taps, 8 + 1 + 7 = 16 for the hasty taps, 5 + 1 + 6 = 12 for the careful
        // turns. Changing a width here means changing the heading too. Seconds are divided by 60
        // for the "min" columns.
        out << fmt::format(
            "{:<{}}  {:>5} {:>5} {:>5} | {:>7.1f} ({:>5.1f}) {:>7.1f} {:>6.2f} | {:>8.1f} ({:>5.1f}) "
            "{:>7.1f} {:>6.2f} {:>5.2f} | {:>5.1f} ({:>4.1f}) {:>6.2f} {:>5.2f}\n",
            files[i], width, r.Cubes, r.Depth, r.Free, l.Taps, l.TapsSpread, l.Bumps, l.Score, h.Taps,
            h.TapsSpread, h.Bumps, h.Score, h.Seconds / 60, c.Turns, c.TurnsSpread, c.Score, c.Seconds / 60);
    }
    // The curve rules compare levels, so a single file skips them. Broken rules are printed but
    // leave the status at 0, unlike in RunCurve.
    if (ratings.size() > 1) PrintProblems(ratings, out);
    return 0;
}

int RunCurve(const std::string& folder, const std::string& svgFile, int seeds, std::ostream& out,
             std::ostream& err) {
    std::error_code error;
    auto paths = LevelFilesIn(folder, error);
    if (error || paths.empty()) {
        err << folder << ": " << (error ? "cannot list the folder" : "no level files") << "\n";
        return 1;
    }
    std::vector<std::string> files;
    files.reserve(paths.size());
    for (auto& p : paths) files.push_back(p.string());
    std::vector<LevelRating> ratings;
    if (!RateAll(files, seeds, ratings, err)) return 1;
    if (!svgFile.empty()) {
        auto temporary = svgFile + ".tmp";
        // The stream is a temporary that ends with this statement, so the file is flushed and
        // closed before the rename puts it in place of the old chart.
        std::ofstream(temporary, std::ios::binary) << CurveChart(ratings);
        std::filesystem::rename(temporary, svgFile, error);
        if (error) {
            err << svgFile << ": cannot write: " << error.message() << "\n";
            return 1;
        }
    }
    // Finds the highest value and its level number, counted from 1. Among equals max_element keeps
    // the first: scores 2, 5, 5 give 5 at level 2. Dereferencing the result needs a non-empty
    // list, which holds because an empty folder and a failed rating have both returned by now.
    auto most = [&](auto value) {
        auto at = std::max_element(ratings.begin(), ratings.end(),
                                   [&](auto& a, auto& b) { return value(a) < value(b); });
        return std::pair{value(*at), at - ratings.begin() + 1};
    };
    int cubes = 0;
    for (auto& r : ratings) cubes += r.Cubes;
    auto [mostCubes, mostCubesAt] = most([](auto& r) { return r.Cubes; });
    out << fmt::format("levels: {}, {} cubes, at most {} (level {})\n", ratings.size(), cubes, mostCubes,
                       mostCubesAt);
    for (Player p : PLAYERS) {
        auto [high, highAt] = most([p](auto& r) { return r.Of(p).Score; });
        auto [longest, longestAt] = most([p](auto& r) { return r.Of(p).Seconds; });
        out << fmt::format(
            "{}: score {:.2f} (level 1) to {:.2f} (level {}, the highest); at most {:.1f} min "
            "(level {}); breathers:",
            NameOf(p), ratings.front().Of(p).Score, high, highAt, longest / 60, longestAt);
        for (int b : Breathers(ratings, p)) out << ' ' << b;
        out << "\n";
    }
    out << "need a turn:";
    for (int t : TurnLevels(ratings)) out << ' ' << t;
    out << "\n";
    PrintProblems(ratings, out);
    // Decided last, so the chart and the whole report are there even when a broken rule makes the
    // status 1.
    return CurveProblems(ratings).empty() ? 0 : 1;
}

int RunGenerate(const GenerateOptions& options, const std::string& outFile, std::ostream& out,
                std::ostream& err) {
    // std::invalid_argument is itself a std::exception, so its handler has to stand first;
    // otherwise bad options would return 1 instead of 2.
    try {
        auto level = Generate(options);
        if (outFile.empty())
            out << WriteLevel(level);
        else
            WriteLevelFile(outFile, level);
        return 0;
    } catch (const std::invalid_argument& e) {
        // Options that describe no level the tool makes: a bad option, as the game's tools say it.
        err << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        return 1;
    }
}

// The match is exact, including case. `shape` keeps its old value when the name is unknown.
bool ParseShape(const std::string& name, Shape& shape) {
    if (name == "box")
        shape = Shape::Box;
    else if (name == "pyramid")
        shape = Shape::Pyramid;
    else if (name == "ring")
        shape = Shape::Ring;
    else if (name == "random")
        shape = Shape::Random;
    else if (name == "mask")
        shape = Shape::Mask;
    else if (name == "hollow")
        shape = Shape::Hollow;
    else if (name == "bridge")
        shape = Shape::Bridge;
    else
        return false;
    return true;
}

// Reads a number, then expects the end or an 'x': "5x4x3" pushes 5, 4 and 3 and ends with three
// sizes. On false, `size` may hold the numbers read so far, so callers must not use it.
bool ParseSize(const std::string& text, std::vector<int>& size) {
    size.clear();
    const char* p = text.data();
    const char* end = p + text.size();
    while (true) {
        int v = 0;
        auto [next, error] = std::from_chars(p, end, v);
        // from_chars skips no spaces and takes no plus sign, but does take a minus, hence the test
        // on v. A trailing 'x' as in "4x" leaves nothing to read and fails here, as does a number
        // too large for int.
        if (error != std::errc() || v <= 0) return false;
        size.push_back(v);
        // Must come before the look at *next, which would otherwise read past the text. A fourth
        // number is refused only here, at the end.
        if (next == end) return size.size() <= 3;
        if (*next != 'x') return false;
        p = next + 1;
    }
}

}  // namespace Zorel::Levels
