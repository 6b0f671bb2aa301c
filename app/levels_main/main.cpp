// zorel-levels: the level authoring tool. blockers, validate, solve, rate, curve and generate; see LevelTool.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include <CLI/CLI.hpp>

#include "app/Version.h"
#include "app/game_main/OptionChecks.h"
#include "engine/scene_io/JsonFile.h"
#include "game/levels/LevelTool.h"

namespace {

// Plays per level: beyond this a rating takes minutes and says nothing more.
constexpr int MAX_SEEDS = 10'000;
// A mask is a picture in characters; anything this large is not one (and a device never ends).
constexpr std::size_t MAX_MASK_BYTES = 1u << 20;

// A level file the tool would read: a device (/dev/zero) or an oversized file is refused before a byte
// is read. A file that is missing goes on to the command, which reports it as for any unreadable file.
bool Readable(const std::string& file) {
    std::error_code error;
    auto status = std::filesystem::status(file, error);
    // True here means "not refused", not "can be opened": a path whose status cannot be read is
    // also left to the command.
    if (error || !std::filesystem::exists(status)) return true;
    // Directories, pipes and devices exist but have no size to check, so they stop here.
    if (!std::filesystem::is_regular_file(status)) {
        std::cerr << file << ": not a regular file\n";
        return false;
    }
    auto size = std::filesystem::file_size(file, error);
    // On failure file_size returns the largest possible value, which would look like a huge file;
    // the error test keeps that from being reported. A file of exactly the limit passes. The shift
    // by 20 turns bytes into MiB.
    if (!error && size > Engine::MAX_JSON_FILE_BYTES) {
        std::cerr << file << ": larger than " << (Engine::MAX_JSON_FILE_BYTES >> 20) << " MiB\n";
        return false;
    }
    return true;
}

}  // namespace

// Declares the subcommands, parses, checks the named level files and runs the one command given.
// The first five are dispatched straight away; what follows them is for generate alone, whose
// options need checks across one another that a single validator cannot make. Refusals made here
// return 2, otherwise the command's own result is the exit status.
int main(int argc, char** argv) {
    using namespace Zorel::Levels;
    CLI::App app{"Zorel Cubes level tool"};
    // One line per refusal, as the game's own tools print.
    app.failure_message([](const CLI::App*, const CLI::Error& e) { return std::string(e.what()) + "\n"; });
    // Exactly one subcommand per run, which is why several of them can share the variables below.
    app.require_subcommand(1);
    app.set_version_flag("--version", std::string(ZOREL_VERSION));

    // Filled by blockers, validate or rate, in the order given on the command line.
    std::vector<std::string> files;
    auto* blockers = app.add_subcommand("blockers", "write each cube's blockers from the geometry");
    blockers->add_option("FILE", files, "level files")->required();

    bool firstIsTutorial = false;
    int hints = 3;
    auto* validate = app.add_subcommand("validate", "check level files; one line per problem, exit 1 if any");
    validate->add_option("FILE", files, "level files, in play order")->required();
    validate->add_flag("--first-is-tutorial", firstIsTutorial, "the first file is the tutorial level");
    validate->add_option("--tutorial-hints", hints, "hints the tutorial shows")->check(CLI::PositiveNumber);

    std::string file;
    auto* solve = app.add_subcommand("solve", "a winning tap order, the depth and the free cubes");
    solve->add_option("FILE", file, "a level file")->required();

    // Shared by rate and curve, so both play each level 20 times unless told otherwise.
    int seeds = 20;
    auto* rate = app.add_subcommand("rate", "how the model player fares: taps, bumps, score per level");
    rate->add_option("FILE", files, "level files, in play order")->required();
    rate->add_option("--seeds", seeds, "plays per level, 1 to 10000")->check(CLI::Range(1, MAX_SEEDS));

    std::string folder, svgFile;
    auto* curve = app.add_subcommand("curve", "the difficulty curve of a level folder, checked and drawn");
    curve->add_option("DIR", folder, "the level folder")->required();
    curve->add_option("--out", svgFile, "write the chart here (SVG)");
    curve->add_option("--seeds", seeds, "plays per level, 1 to 10000")->check(CLI::Range(1, MAX_SEEDS));

    std::string shape, size, outFile;
    GenerateOptions options;
    auto* generate = app.add_subcommand("generate", "a solvable level of a shape");
    std::string maskFile;
    // Taken as free text here and turned into a Shape only after the parse, by ParseShape.
    generate->add_option("--shape", shape, "box, pyramid, ring, random, mask, hollow or bridge")->required();
    generate
        ->add_option("--size", size,
                     "box and hollow WxHxD, pyramid BASE, ring RADIUS[xHEIGHT], random COUNT, mask DEPTH, "
                     "bridge SPANxHEIGHTxWIDTH")
        ->required();
    generate
        ->add_option("--mask", maskFile,
                     "mask: a text file whose characters other than ' ' and '.' are cells")
        ->check(CLI::ExistingFile);
    generate->add_option("--tangle", options.Tangle, "0 to 100: how often a cube leaves into the arrangement")
        ->check(CLI::Range(0, 100));
    generate->add_option("--hearts", options.Hearts, "a hard level: the bumps it allows, 1 to 9")
        ->check(CLI::Range(1, Zorel::Levels::MAX_HEARTS));
    // Required, so a level is never made from a seed its maker does not know. The check refuses
    // "-1" instead of letting it wrap to a huge number.
    generate->add_option("--seed", options.Seed, "the same seed gives the same level, 0 to 2^64 - 1")
        ->required()
        ->check(Zorel::App::UnsignedSeed);
    generate->add_option("--name", options.Name, "the level's name");
    generate->add_option("--out", outFile, "write here instead of standard output");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help is a success; any other parse failure is a bad option, status 2 as the game's own.
        return app.exit(e) == 0 ? 0 : 2;
    }

    // The single file of solve joins the list so that one loop checks it too. For curve and
    // generate the list stays empty and the loop does nothing.
    if (!file.empty()) files.push_back(file);
    for (auto& f : files)
        if (!Readable(f)) return 2;
    // An App converts to true when it was given on the command line. With exactly one required,
    // getting past these five tests means generate.
    if (*blockers) return RunBlockers(files, std::cout, std::cerr);
    if (*validate) return RunValidate(files, firstIsTutorial, hints, std::cout);
    if (*solve) return RunSolve(file, std::cout, std::cerr);
    if (*rate) return RunRate(files, seeds, std::cout, std::cerr);
    if (*curve) return RunCurve(folder, svgFile, seeds, std::cout, std::cerr);
    if (!ParseShape(shape, options.Form)) {
        std::cerr << "--shape: '" << shape << "' is not box, pyramid, ring, random, mask, hollow or bridge\n";
        return 2;
    }
    // The two sides must agree: --shape mask without a file is refused, and so is --shape box with
    // one.
    if ((options.Form == Shape::Mask) != !maskFile.empty()) {
        std::cerr << "--mask: a mask file goes with --shape mask, and only with it\n";
        return 2;
    }
    if (!maskFile.empty()) {
        std::ifstream in(maskFile, std::ios::binary);
        // One byte more than the limit, so an oversized mask shows itself by filling the buffer.
        // Reading stops at 1,048,577 bytes even if the input never ends.
        std::string text(MAX_MASK_BYTES + 1, '\0');
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        // A mask shorter than the buffer always sets the stream's fail state, so that state cannot
        // be the test. A file that did not open has read nothing and not reached the end, and is
        // refused; an empty file has reached the end and goes on as an empty text.
        if (in.bad() || (in.gcount() == 0 && !in.eof())) {
            std::cerr << "--mask: cannot read '" << maskFile << "'\n";
            return 2;
        }
        // Cuts off the zero bytes the buffer was filled with, which would otherwise reach
        // ParseMask as characters of the mask.
        text.resize(static_cast<std::size_t>(in.gcount()));
        if (text.size() > MAX_MASK_BYTES) {
            std::cerr << "--mask: '" << maskFile << "' is larger than " << (MAX_MASK_BYTES >> 10) << " KiB\n";
            return 2;
        }
        options.Mask = ParseMask(text);
    }
    // Comes last of the checks, so a wrong shape or mask is reported before a wrong size; only the
    // first problem is printed.
    if (!ParseSize(size, options.Size)) {
        std::cerr << "--size: '" << size << "' is not whole numbers above 0 joined by 'x'\n";
        return 2;
    }
    return RunGenerate(options, outFile, std::cout, std::cerr);
}
