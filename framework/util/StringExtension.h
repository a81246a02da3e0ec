// framework/util/StringExtension.h - short number forms, character removal, snake case, parsing
//
// Texts are UTF-8. Where a text may be absent (null), the argument is a
// std::optional<std::string_view> and std::nullopt stands for null; a result that is null for a
// null text is a std::optional<std::string>. Positions (IndexOf, LastIndexOf) count bytes, and
// the callbacks see bytes, so they equal character positions for ASCII text. Snake case knows
// the ASCII capitals only; other letters stay as they are. Parsing follows the current culture
// (runtime::Culture::Current()). Pure functions; any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class StringExtension final {
public:
    using NullableText = std::optional<std::string_view>;   // std::nullopt is a null text

    static constexpr char UNDERSCORE_SYMBOL = '_';                  // joins snake-case words
    static constexpr int STANDARD_VARIABLE_NAME_MAX_WORDS_COUNT = 5; // extra room for underscores
    static inline const char ASCII_NL = 10;                          // line feed
    static inline const char ASCII_WS = 32;                          // blank

    // ---- Shortening and removing --------------------------------------------------------------
    // Every run of 4+ digits shortened: 12345 -> 12.3k, 1234567 -> 1.2M; other text stays.
    static std::string GetShortNumberForm(std::string_view s);
    static std::optional<std::string> RemoveChars(NullableText s, char removeChar);   // null -> null
    static std::optional<std::string> RemoveCharsNewline(NullableText s);             // line feeds
    static std::optional<std::string> RemoveCharsWhiteSpace(NullableText s);          // blanks only
    // Keeps line feeds and every byte from 32 up; removes the other control characters.
    static std::optional<std::string> RemoveCharsControl(NullableText s);

    // ---- Rewriting ----------------------------------------------------------------------------
    static std::string PascalToSnakeCase(std::string_view s);        // IOStream -> i_o_stream
    // The last occurrence of find replaced; source unchanged when there is none (or find is "").
    static std::string ReplaceLastOccurrence(std::string_view source, std::string_view find, std::string_view replace);

    // ---- Parsing with defaults (current culture, standard number styles) ----------------------
    static float ParseFloat(NullableText str, float defaultValue);
    static int ParseInt(NullableText str, int defaultValue);
    static uint16_t ParseUShort(NullableText str, uint16_t defaultValue);

    // ---- Tests and searches -------------------------------------------------------------------
    static bool IsNullOrEmpty(NullableText s) { return !s.has_value() || s->empty(); }
    static int IndexOf(std::string_view s, const std::function<bool(char)>& callback);      // -1 if none
    static int LastIndexOf(std::string_view s, const std::function<bool(char)>& callback);  // -1 if none

private:
    StringExtension() = delete;
};
