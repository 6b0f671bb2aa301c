#include "game/levels/LevelTool.h"

#include <charconv>
#include <exception>

#include "game/levels/LevelGraph.h"

namespace Zorel::Levels {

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

int RunValidate(const std::vector<std::string>& files, bool firstIsTutorial, int tutorialHints,
                std::ostream& out) {
    int status = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::vector<std::string> problems;
        try {
            auto level = ReadLevelFile(files[i], files[i]);
            problems = Validate(level, files[i],
                                {.FirstLevel = firstIsTutorial && i == 0, .TutorialHints = tutorialHints});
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

int RunGenerate(const GenerateOptions& options, const std::string& outFile, std::ostream& out,
                std::ostream& err) {
    try {
        auto level = Generate(options);
        if (outFile.empty())
            out << WriteLevel(level);
        else
            WriteLevelFile(outFile, level);
        return 0;
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        return 1;
    }
}

bool ParseShape(const std::string& name, Shape& shape) {
    if (name == "box")
        shape = Shape::Box;
    else if (name == "pyramid")
        shape = Shape::Pyramid;
    else if (name == "ring")
        shape = Shape::Ring;
    else if (name == "random")
        shape = Shape::Random;
    else
        return false;
    return true;
}

bool ParseSize(const std::string& text, std::vector<int>& size) {
    size.clear();
    const char* p = text.data();
    const char* end = p + text.size();
    while (true) {
        int v = 0;
        auto [next, error] = std::from_chars(p, end, v);
        if (error != std::errc() || v <= 0) return false;
        size.push_back(v);
        if (next == end) return size.size() <= 3;
        if (*next != 'x') return false;
        p = next + 1;
    }
}

}  // namespace Zorel::Levels
