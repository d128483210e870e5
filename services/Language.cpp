/*
 * Maps languages to their names, codes and text file names, and back from a name or stored number.
 */
#include "services/Language.h"

namespace zr {

namespace {
// Indexed by the enum's value, so the order must follow Language.
constexpr const char* kCodes[] = {"en", "zh", "ja", "ko", "de"};
}

Language LanguageFromStored(int value) {
    return value >= 0 && value < kLanguageCount ? static_cast<Language>(value) : Language::EN;
}

const char* LanguageName(Language language) {
    // The round trip through int turns a value outside the list into EN, keeping the index within
    // the table.
    return EnumNames<Language>::names[static_cast<int>(LanguageFromStored(static_cast<int>(language)))];
}

const char* LanguageCode(Language language) {
    return kCodes[static_cast<int>(LanguageFromStored(static_cast<int>(language)))];
}

bool ParseLanguage(const std::string& text, Language& out) {
    for (int i = 0; i < kLanguageCount; ++i) {
        if (text == EnumNames<Language>::names[i]) {
            out = static_cast<Language>(i);
            return true;
        }
    }
    return false;
}

std::string LanguageFileName(Language language) {
    return std::string(LanguageName(language)) + "_Language_Data.json";
}

}  // namespace zr
