/*
 * Draws the chart by appending SVG text to one string: a header with the styles, then three panels
 * stacked over the same level axis. The panels hold a reference to that string and turn levels and
 * values into pixels, so the order of calls is the drawing order and later shapes cover earlier
 * ones. A panel's top value is fixed before anything is drawn in it, because its vertical
 * positions depend on it. Breathers and turn levels come from the same functions that the rule
 * check uses.
 */
#include "game/levels/CurveChart.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <fmt/format.h>

#include "engine/core/Narrow.h"

namespace Zorel::Levels {
namespace {

// In pixels; the plot itself is 960 - 64 - 24 = 872 wide, with the axis numbers in the left
// margin.
constexpr double WIDTH = 960, PANEL = 190, GAP = 60, LEFT = 64, RIGHT = 24, TOP = 40;

// A round step for about five grid lines up to `high`.
double GridStep(double high) {
    // The lower bound keeps log10 away from zero. For a `high` of 37, raw is 7.4 and power 1, so
    // the step is 10.
    double raw = std::max(high, 1e-9) / 5, power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * power) return m * power;
    // Reached only when floating-point rounding leaves raw just above 10 * power.
    return 10 * power;
}

struct Panel {
    std::string& Svg;
    double Top;
    // Must be above zero, since Y divides by it.
    double High;  // the value at the top edge
    std::size_t Count;

    double X(double level) const {
        // Levels count from 1. Of 101 levels, level 51 lies at 64 + 872 * 0.5 = 500; a lone level
        // goes to the middle, which also avoids dividing by zero.
        return LEFT + (WIDTH - LEFT - RIGHT) * (Count > 1 ? (level - 1) / double(Count - 1) : 0.5);
    }
    // SVG's y grows downwards, hence the 1 - ...; values outside 0..High are held at the panel's
    // edge.
    double Y(double value) const { return Top + PANEL * (1 - std::clamp(value / High, 0.0, 1.0)); }

    void Frame(const std::string& title, const std::string& colour) {
        Svg += fmt::format(R"(<text x="{}" y="{}" class="title" fill="{}">{}</text>)"
                           "\n",
                           LEFT, Top - 10, colour, title);
        double step = GridStep(High);
        // The small tolerance keeps the top line when the repeated additions overshoot High by a
        // rounding error.
        for (double v = 0; v <= High + 1e-9; v += step)
            Svg += fmt::format(R"(<line x1="{:.1f}" y1="{:.1f}" x2="{:.1f}" y2="{:.1f}" class="grid"/>)"
                               R"(<text x="{:.1f}" y="{:.1f}" class="axis" text-anchor="end">{}</text>)"
                               "\n",
                               LEFT, Y(v), WIDTH - RIGHT, Y(v), LEFT - 6, Y(v) + 4, v);
        // Labels level 1 and then the multiples of 5, or of 10 above 50 levels, so that the
        // numbers do not crowd.
        std::size_t every = Count > 50 ? 10 : 5;
        for (std::size_t n = 1; n <= Count; ++n)
            if (n == 1 || n % every == 0)
                Svg +=
                    fmt::format(R"(<text x="{:.1f}" y="{:.1f}" class="axis" text-anchor="middle">{}</text>)"
                                "\n",
                                X(double(n)), Top + PANEL + 16, n);
    }

    void Line(const std::vector<LevelRating>& levels, const std::function<double(const LevelRating&)>& value,
              const std::string& colour) {
        std::string points;
        for (std::size_t i = 0; i < levels.size(); ++i)
            points += fmt::format("{:.1f},{:.1f} ", X(double(i + 1)), Y(value(levels[i])));
        Svg += fmt::format(R"(<polyline points="{}" fill="none" stroke="{}" stroke-width="2"/>)"
                           "\n",
                           points, colour);
    }

    // A limit above High is drawn on the top edge, because Y clamps it. An empty label leaves just
    // the line.
    void Limit(double value, const std::string& label) {
        Svg += fmt::format(R"(<line x1="{:.1f}" y1="{:.1f}" x2="{:.1f}" y2="{:.1f}" class="limit"/>)"
                           R"(<text x="{:.1f}" y="{:.1f}" class="axis" text-anchor="end">{}</text>)"
                           "\n",
                           LEFT, Y(value), WIDTH - RIGHT, Y(value), WIDTH - RIGHT, Y(value) - 4, label);
    }
};

}  // namespace

std::string CurveChart(const std::vector<LevelRating>& levels, const CurveRules& rules) {
    double height = TOP + 3 * PANEL + 2 * GAP + 40;
    // The doubled braces in the style block are fmt's escape for single ones. The height comes to
    // 40 + 570 + 120 + 40 = 770.
    std::string svg = fmt::format(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="{0}" height="{1}" viewBox="0 0 {0} {1}">)"
        "\n"
        "<style>text{{font-family:DejaVu Sans,Verdana,sans-serif}} .title{{font-size:15px;font-weight:bold}} "
        ".axis{{font-size:11px;fill:#666}} .grid{{stroke:#e4e4e4}} "
        ".limit{{stroke:#c0392b;stroke-dasharray:6 4}}</style>\n"
        R"(<rect width="100%" height="100%" fill="#fff"/>)"
        "\n",
        WIDTH, height);
    // The panels need at least one level: the bar width below divides by their number.
    if (levels.empty()) return svg + "</svg>\n";
    // The largest value, but at least `floor`, rounded up to a whole grid step so that the top
    // edge carries a grid line: 37 has step 10 and gives 40.
    auto highOf = [&](auto value, double floor) {
        double high = floor;
        for (auto& r : levels) high = std::max(high, value(r));
        return GridStep(high) * std::ceil(high / GridStep(high));
    };
    // Indexed by the Player value, so the order must follow the enum; the legend and the lines
    // both rely on it.
    const char* colours[] = {"#2c6fbb", "#c0392b", "#27ae60"};
    auto legend = [&](double top) {
        for (Player p : PLAYERS) {
            auto k = static_cast<std::size_t>(p);
            double x = WIDTH - RIGHT - 240 + 80.0 * static_cast<double>(k);
            svg += fmt::format(R"(<rect x="{:.1f}" y="{:.1f}" width="14" height="4" fill="{}"/>)"
                               R"(<text x="{:.1f}" y="{:.1f}" class="axis">{}</text>)"
                               "\n",
                               x, top - 16, colours[k], x + 18, top - 11, NameOf(p));
        }
    };

    Panel score{svg, TOP,
                highOf(
                    [](auto& r) {
                        double high = 0;
                        for (auto& f : r.Players) high = std::max(high, f.Score);
                        return high;
                    },
                    1.0),
                levels.size()};
    score.Frame("Difficulty score of each model player, breathers marked", "#333");
    legend(TOP);
    for (Player p : PLAYERS) {
        auto k = static_cast<std::size_t>(p);
        score.Line(
            levels, [p](auto& r) { return r.Of(p).Score; }, colours[k]);
        // Breathers gives level numbers from 1: X takes them as they are, the vector needs b - 1.
        for (int b : Breathers(levels, p, rules))
            svg += fmt::format(R"(<circle cx="{:.1f}" cy="{:.1f}" r="3.5" fill="{}"/>)"
                               "\n",
                               score.X(b), score.Y(levels[Engine::Narrow<std::size_t>(b - 1)].Of(p).Score),
                               colours[k]);
    }

    // The floor of one minute above the hasty limit keeps that limit line inside the panel: 360 s
    // gives at least 7, rounded up to 8. Only the hasty player's times raise the scale; a longer
    // time of another player is held at the top edge.
    Panel minutes{
        svg, TOP + PANEL + GAP,
        highOf([](auto& r) { return r.Of(Player::Hasty).Seconds / 60; }, rules.HastyMaxSeconds / 60 + 1),
        levels.size()};
    minutes.Frame("Estimated minutes (1.2 s a cube + 2 s, 0.8 s a bump)", "#333");
    legend(TOP + PANEL + GAP);
    for (Player p : PLAYERS)
        minutes.Line(
            levels, [p](auto& r) { return r.Of(p).Seconds / 60; }, colours[static_cast<std::size_t>(p)]);
    minutes.Limit(rules.HastyMaxSeconds / 60, "hasty: under 6 min");
    minutes.Limit(rules.CarefulMaxSeconds / 60, "careful: 30 s to 3 min");
    minutes.Limit(rules.CarefulMinSeconds / 60, "");

    // The cast matters: std::max in highOf needs both arguments to be double.
    Panel cubes{svg, TOP + 2 * (PANEL + GAP), highOf([](auto& r) { return double(r.Cubes); }, 10.0),
                levels.size()};
    auto turns = TurnLevels(levels, rules);
    cubes.Frame(fmt::format("Cubes ({} levels that need a turn in dark)", turns.size()), "#d35400");
    // Seven tenths of a level's share of the width, but at least one pixel: 100 levels give bars
    // of about 6.1.
    double bar = std::max(1.0, (WIDTH - LEFT - RIGHT) / double(levels.size()) * 0.7);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        bool turn = std::find(turns.begin(), turns.end(), static_cast<int>(i + 1)) != turns.end();
        // A rect grows downwards from its y, so the bar starts at the value's height and reaches
        // to the zero line.
        svg += fmt::format(R"(<rect x="{:.1f}" y="{:.1f}" width="{:.1f}" height="{:.1f}" fill="{}"/>)"
                           "\n",
                           cubes.X(double(i + 1)) - bar / 2, cubes.Y(levels[i].Cubes), bar,
                           cubes.Y(0) - cubes.Y(levels[i].Cubes), turn ? "#7a3300" : "#f0a060");
    }
    svg += fmt::format(R"(<text x="{:.1f}" y="{:.1f}" class="axis" text-anchor="middle">level</text>)"
                       "\n",
                       (WIDTH + LEFT - RIGHT) / 2, height - 8);
    return svg + "</svg>\n";
}

}  // namespace Zorel::Levels
