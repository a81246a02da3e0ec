// framework/core/Constants.h - text constants: colour tags and localisation placeholders
//
// A colour tag is "^C" and the colour as eight hexadecimal digits, red, green, blue, alpha; the
// text renderer that reads them and the localisation step that fills the placeholders live
// elsewhere. Header only.
#pragma once

#include <string_view>

class Constants final {
public:
    class TextColorTags final {
    public:
        static constexpr std::string_view GRAY = "^C666666FF";
        static constexpr std::string_view GREEN = "^C64B804FF";
        static constexpr std::string_view BLUE = "^C0EB0EAFF";
        static constexpr std::string_view YELLOW = "^CFFFF00FF";
        static constexpr std::string_view LIGHT_GRAY = "^CBBBBBBFF";
        static constexpr std::string_view LIGHT_GREEN = "^C439A04AA";
        static constexpr std::string_view LIGHT_GRAY_SECOND_VERSION = "^C666666AA";
        static constexpr std::string_view LIGHT_BLUE_SECOND_VERSION = "^C0EB0EAAA";
        static constexpr std::string_view PERKS_DESK_GRAY = "^C5778A6FF";
        static constexpr std::string_view WHITE = "^CFFFFFFFF";
    };

    class LocalizationTags final {
    public:
        static constexpr std::string_view LINE = "%tag_line%";
        static constexpr std::string_view COMMA = "%tag_comma%";
        static constexpr std::string_view USER = "%tag_user%";
        static constexpr std::string_view TARGET = "%tag_target%";
        static constexpr std::string_view TYPE = "%tag_type%";
        static constexpr std::string_view KEY = "%tag_key%";
        static constexpr std::string_view NUMBER = "%tag_number%";
        static constexpr std::string_view START_COLOR = "%tag_start_color%";
        static constexpr std::string_view END_COLOR = "%tag_end_color%";
    };

private:
    Constants() = delete;
};
