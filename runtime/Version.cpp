// runtime/Version.cpp - version parsing and text
#include "runtime/Version.h"

#include "runtime/Culture.h"
#include "runtime/Errors.h"
#include "runtime/Parse.h"

#include <vector>

namespace runtime {

namespace {

// Shared by the constructors' check and by Parse, so a negative part gives the same message either
// way.
const char* const kNegativePart = "Version's parameters must be greater than or equal to zero.";

// ArgumentOutOfRangeError for a negative part.
void CheckParts(std::initializer_list<int> parts) {
    for (const int part : parts) {
        if (part < 0) throw ArgumentOutOfRangeError(kNegativePart);
    }
}

// Splits at "." into the parts' texts.
std::vector<std::string_view> SplitParts(std::string_view text) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    // Runs one step past the last character so that the final part is pushed by the same branch as
    // the others; the size test comes first and keeps text[i] in range. Empty parts are kept:
    // "1..2" gives "1", "" and "2", and an empty text gives one empty part.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '.') {
            // The parts are views into the caller's text, which must outlive them.
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

}  // namespace

// Versions from their parts.
Version::Version(int major, int minor) : major(major), minor(minor) { CheckParts({major, minor}); }

Version::Version(int major, int minor, int build) : major(major), minor(minor), build(build) {
    CheckParts({major, minor, build});
}

Version::Version(int major, int minor, int build, int revision)
    : major(major), minor(minor), build(build), revision(revision) {
    // An explicit -1 is rejected here too, so a caller cannot use it to mean "not given".
    CheckParts({major, minor, build, revision});
}

// Parses two to four dotted parts.
Version Version::Parse(std::string_view text) {
    const std::vector<std::string_view> texts = SplitParts(text);
    if (texts.size() < 2 || texts.size() > 4) throw ArgumentError("Version string portion was too short or too long.");
    // -1 marks a build or revision that was not given: "1.2" ends as {1, 2, -1, -1}.
    int parts[4] = {0, 0, -1, -1};
    for (size_t i = 0; i < texts.size(); ++i) {
        parts[i] = ParseInt32(texts[i], NumberStyles::Integer, Culture::Invariant());
        if (parts[i] < 0) throw ArgumentOutOfRangeError(kNegativePart);
    }
    // Filled field by field, because the four-part constructor would throw on the -1 of an absent
    // part.
    Version version;
    version.major = parts[0];
    version.minor = parts[1];
    version.build = parts[2];
    version.revision = parts[3];
    return version;
}

// Parses a version or reports failure.
bool Version::TryParse(std::string_view text, Version& result) {
    try {
        // If Parse throws, the assignment never happens and result keeps its old value.
        result = Parse(text);
        return true;
    } catch (const Error&) {
        return false;
    }
}

// The parts that were given.
std::string Version::ToString() const { return ToString(build < 0 ? 2 : revision < 0 ? 3 : 4); }

// The first `fieldCount` parts.
std::string Version::ToString(int fieldCount) const {
    const int available = build < 0 ? 2 : revision < 0 ? 3 : 4;
    // Keeps the -1 of an absent part out of the text: for 1.2, a count of 3 throws, while 0 gives
    // an empty string.
    if (fieldCount < 0 || fieldCount > available) {
        throw ArgumentError("Argument must be between 0 and " + std::to_string(available) + ".");
    }
    const int parts[4] = {major, minor, build, revision};
    std::string out;
    for (int i = 0; i < fieldCount; ++i) {
        if (i > 0) out.push_back('.');
        out += std::to_string(parts[i]);
    }
    return out;
}

}  // namespace runtime
