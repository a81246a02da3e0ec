// framework/device/ZuCountryCodeRegister.cpp - the territory part of a locale name
#include "framework/device/ZuCountryCodeRegister.h"

#include <cctype>
#include <cstdlib>

// language[_territory][.codeset][@modifier]; the territory must be two letters (or three
// digits, which no two-letter code can stand for, so they are refused as well).
std::optional<std::string> ZuCountryCodeRegister::CountryOfLocale(const std::string& locale) {
    const size_t underscore = locale.find('_');
    if (underscore == std::string::npos) return std::nullopt;
    const size_t end = locale.find_first_of(".@", underscore + 1);
    const std::string territory =
        locale.substr(underscore + 1, end == std::string::npos ? std::string::npos : end - underscore - 1);
    if (territory.size() != 2) return std::nullopt;
    std::string code;
    for (char c : territory) {
        if (!std::isalpha(static_cast<unsigned char>(c))) return std::nullopt;
        code += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return code;
}

// The first locale variable that is set and not empty decides, as for the program's messages.
std::string ZuCountryCodeRegister::LocalPlayerCountryCode() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || value[0] == '\0') continue;
        return CountryOfLocale(value).value_or(DEFAULT_COUNTRY_CODE);
    }
    return DEFAULT_COUNTRY_CODE;
}
