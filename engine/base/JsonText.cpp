/*
 * Refuses JSON nested past kMaxDepth before nlohmann::json sees it, using a bracket count that
 * takes one pass and no recursion.
 */
#include "engine/base/JsonText.h"

namespace zr {

int JsonText::Depth(std::string_view text) {
    int depth = 0, deepest = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '"') {
            // Brackets inside a string don't count. A backslash skips the character after it, so
            // an escaped quote doesn't end the string.
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            size_t end = text.find("*/", i + 2);
            // Lands on the closing slash, which the loop's ++i then passes; an unclosed comment
            // ends the scan.
            i = end == std::string_view::npos ? text.size() : end + 1;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
        } else if (c == ']' || c == '}') {
            if (depth > 0) --depth;
        }
    }
    return deepest;
}

bool JsonText::Parse(std::string_view text, nlohmann::json& out, std::string* why, bool comments) {
    if (int d = Depth(text); d > kMaxDepth) {
        out = nlohmann::json(nlohmann::json::value_t::discarded);
        if (why)
            *why = "nested " + std::to_string(d) + " levels deep (the limit is " + std::to_string(kMaxDepth) +
                   ")";
        return false;
    }
    // The false turns exceptions off: bad text comes back as a discarded value.
    out = nlohmann::json::parse(text, nullptr, false, comments);
    if (out.is_discarded()) {
        if (why) *why = "not valid JSON";
        return false;
    }
    return true;
}

}  // namespace zr
