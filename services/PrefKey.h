#pragma once
// Typed handles on the fixed preference keys: each pairs a key with the default its readers use,
// so every call site reads the same key with the same default (`PrefKeys::Coin.Get()`).
// IntPrefKey and TextPrefKey are the two shapes; keys built from numbers live in PrefKeys.

#include <string>

#include "engine/platform/PlayerPrefs.h"

namespace zr {

struct IntPrefKey {
    const char* key;
    int fallback;

    int Get() const { return PlayerPrefs::GetInt(key, fallback); }
    void Set(int value) const { PlayerPrefs::SetInt(key, value); }
    bool Has() const { return PlayerPrefs::HasKey(key); }
    void Delete() const { PlayerPrefs::DeleteKey(key); }
};

struct TextPrefKey {
    const char* key;
    const char* fallback;

    std::string Get() const { return PlayerPrefs::GetString(key, fallback); }
    void Set(const std::string& value) const { PlayerPrefs::SetString(key, value); }
    bool Has() const { return PlayerPrefs::HasKey(key); }
    void Delete() const { PlayerPrefs::DeleteKey(key); }
};

}  // namespace zr
