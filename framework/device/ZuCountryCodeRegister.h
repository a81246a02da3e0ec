// framework/device/ZuCountryCodeRegister.h - the player's country from the system's locale
//
// LocalPlayerCountryCode is the territory of the locale the program runs in (LC_ALL, else
// LC_MESSAGES, else LANG: "de_AT.UTF-8" gives "AT"), as two upper-case letters. A locale
// without a territory ("C", "POSIX", "en", unset) gives the default "BY". Any thread.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"

class ZuCountryCodeRegister : public engine::CopyableComponent<ZuCountryCodeRegister> {
public:
    static constexpr const char* DEFAULT_COUNTRY_CODE = "BY";

    // The country of the running locale, or DEFAULT_COUNTRY_CODE.
    static std::string LocalPlayerCountryCode();
    // The territory of a locale name ("en_US.UTF-8@euro" -> "US"); nullopt when it has none.
    static std::optional<std::string> CountryOfLocale(const std::string& locale);
};
