#pragma once
// The one way outside JSON text becomes a value: nesting deeper than kMaxJsonDepth arrays and
// objects is refused before parsing, so no reader (the parser, the loaders that walk a tree, the
// messages that print a value) can run out of stack on a hostile file.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace zr {

class JsonText {
public:
    // Far beyond any authored file (the deepest shipped one nests 16 levels).
    static constexpr int kMaxDepth = 64;

    // Parses text (with // and /* */ comments when comments is true). On failure out is discarded
    // and why says what was wrong (not JSON, or nested too deep).
    static bool Parse(std::string_view text, nlohmann::json& out, std::string* why = nullptr,
                      bool comments = false);
    // The value of text, or a discarded value (is_discarded()) when it is not JSON or nests too
    // deep: for readers that only look at what they find.
    static nlohmann::json Read(std::string_view text) {
        nlohmann::json out;
        Parse(text, out);
        return out;
    }
    // The deepest nesting of arrays and objects in text (strings and comments are skipped).
    static int Depth(std::string_view text);
};

}  // namespace zr
