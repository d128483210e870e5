#pragma once
// Lists of numbers stored as comma-separated text ("10,25"; remote values such as the premium
// waiting minutes and the rating levels).

#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "services/PrefKey.h"

namespace zr {

// The numbers of text in order; a piece that is not a number of type T is skipped (logged under
// what, the key's name).
template <class T>
std::vector<T> SplitNumbers(const std::string& text, const char* what) {
    std::vector<T> out;
    std::stringstream ss(text);
    std::string piece;
    while (std::getline(ss, piece, ',')) {
        std::stringstream one(piece);
        T v{};
        if (one >> v)
            out.push_back(v);
        else if (!piece.empty())
            Log::Warning("GAME: ", what, ": \"", piece, "\" is not a number; skipped");
    }
    return out;
}

// The numbers stored under a text key (with its default).
template <class T>
std::vector<T> SplitNumbers(const TextPrefKey& key) {
    return SplitNumbers<T>(key.Get(), key.key);
}

}  // namespace zr
