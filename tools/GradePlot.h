#pragma once
// The difficulty curve of a family at a glance: reads the grade table the solver writes (one row
// per level) and plots, along the levels, how hard each one is (the share of sampled plays that
// lose) and the fewest precise actions a win needs, with trivial levels and chapters marked.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/GameMode.h"

namespace zr {

class GradePlot {
public:
    // The table's first line, exactly.
    static constexpr const char* kHeader =
        "family,level,solved,stars,dead,win_share,min_actions,trivial,seconds,has_solution,shipped_wins";
    // Far beyond every family's levels together: a longer table is not the solver's.
    static constexpr size_t kMaxRows = 10000;
    // The plot's size in pixels (PNG) or points (SVG): one panel per family, one above the other.
    static constexpr int kWidth = 1200;
    static constexpr int kPanelHeight = 460;

    struct Row {
        GameMode family = GameMode::Normal;
        int level = 0;
        bool solved = false;
        int stars = 0;
        int dead = 0;
        // The share of sampled plays that win, 0 to 1.
        double winShare = 0;
        // Empty when no win was found.
        std::optional<int> minActions;
        bool trivial = false;
        double seconds = 0;
        bool hasSolution = false;
        // Empty when the level has no shipped solution to replay.
        std::optional<bool> shippedWins;
    };

    // Parses the table; false with "line N: what is wrong" in error. Booleans are 0/1 (true/false
    // and yes/no are taken too); a level appears once per family.
    static bool Parse(std::string_view text, std::vector<Row>& rows, std::string& error);
    // Reads and parses a file of at most Files::kMaxReadBytes.
    static bool ReadFile(const std::string& path, std::vector<Row>& rows, std::string& error);
    // Plots the rows of one family (every family present, one panel each, when family is empty)
    // into an SVG or PNG file chosen by its extension; false with the reason.
    static bool Draw(const std::vector<Row>& rows, const std::optional<GameMode>& family,
                     const std::string& path, std::string& error);
};

}  // namespace zr
