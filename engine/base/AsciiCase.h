#pragma once
// Case folding for the ASCII letters only: keys, URL schemes and language codes, where a
// locale's rules must not apply (a Turkish locale would fold "I" to a dotless i).

#include <string>

namespace zr {

inline std::string AsciiLower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace zr
