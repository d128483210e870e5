#pragma once
// The languages the game's texts come in. The value names are part of the language file names
// ("KOR_Language_Data.json"), so they are spelled exactly as the files are.

#include <cstdint>
#include <string>

#include "engine/scene/Fields.h"

namespace zr {

enum class Language : int32_t { EN = 0, CN = 1, JP = 2, KOR = 3, DU = 4 };

inline constexpr int kLanguageCount = 5;

// "EN", "CN", "JP", "KOR" or "DU"; "EN" for a value outside the list.
const char* LanguageName(Language language);
// The language named by text (exact spelling, as on the command line); false when none is.
bool ParseLanguage(const std::string& text, Language& out);
// The file holding the language's texts: "JP_Language_Data.json".
std::string LanguageFileName(Language language);
// The language's code for text shaping and line breaking: "en", "zh", "ja", "ko", "de".
const char* LanguageCode(Language language);
// A stored choice as a language: values outside the list read as English.
Language LanguageFromStored(int value);

template <>
struct EnumNames<Language> {
    static constexpr const char* names[] = {"EN", "CN", "JP", "KOR", "DU"};
    static constexpr int count = 5;
};

}  // namespace zr
