// framework/core/buildsettings/AndroidSettingUtils.cpp - template edits, file listing, reflection
#include "framework/core/buildsettings/AndroidSettingUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/platform/DataFolders.h"
#include "framework/core/CustomDebug.h"
#include "framework/core/buildsettings/GradleBuldSettings.h"
#include "framework/storage/PathUtils.h"
#include "runtime/Errors.h"
#include "runtime/Members.h"
#include "runtime/TypeInfo.h"

namespace fs = std::filesystem;

namespace {

const std::string OLD_GRADLE_KEYWORD = "compile";
const std::string NEW_GRADLE_KEYWORD = "implementation";

// Whether c is white space in the C locale.
bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The text without white space at either end.
std::string Trimmed(const std::string& text) {
    const auto begin = std::find_if_not(text.begin(), text.end(), IsWhiteSpace);
    const auto end = std::find_if_not(text.rbegin(), text.rend(), IsWhiteSpace).base();
    return begin < end ? std::string(begin, end) : std::string();
}

// Every occurrence of `from` (not empty) replaced by `to`, scanning left to right.
std::string ReplaceAll(const std::string& text, const std::string& from, const std::string& to) {
    std::string result;
    size_t start = 0;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, start)) {
        result.append(text, start, at - start).append(to);
        start = at + from.size();
    }
    return result.append(text, start, std::string::npos);
}

// Whether path lies strictly inside folder (both normal and absolute).
bool IsInside(const fs::path& path, const fs::path& folder) {
    const fs::path relative = path.lexically_relative(folder);
    return !relative.empty() && relative != "." && *relative.begin() != "..";
}

// The file joined to the asset folder as the combine rule does, with every link on the way
// (folders and the file itself) followed, so that the file edited is the real one; refused
// when the text or the real path lands outside the folder. A template that is a link to a
// file inside the folder is edited through the link, which stays a link.
fs::path FileInAssetFolder(const std::string& file) {
    std::error_code error;
    fs::path folder = fs::absolute(engine::DataFolders::ApplicationDataFolder(), error).lexically_normal();
    if (error) folder = engine::DataFolders::ApplicationDataFolder().lexically_normal();
    const fs::path joined = fs::path(PathUtils::AppendPathComponent(folder.string(), file)).lexically_normal();
    const auto refuse = [&] {
        throw runtime::ArgumentError("The file must lie inside the asset folder " + folder.string() + ": " + file);
    };
    if (file.empty() || !IsInside(joined, folder)) refuse();

    const fs::path realFolder = fs::weakly_canonical(folder, error);
    if (error) throw runtime::IOError("Cannot resolve the asset folder " + folder.string() + ": " + error.message());
    const fs::path real = fs::weakly_canonical(joined, error);
    if (error) throw runtime::IOError("Cannot resolve " + joined.string() + ": " + error.message());
    if (!IsInside(real, realFolder)) refuse();
    return real;
}

// The whole file as bytes.
std::string ReadWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw runtime::IOError("Cannot open " + path.string() + ": " + std::strerror(errno));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw runtime::IOError("Cannot read " + path.string());
    return text;
}

// Replaces the file by the bytes through a temporary file in the same folder that is flushed to
// disk and renamed over it; the old file stays whole until the rename. Keeps the file's mode.
void WriteFileAtomically(const fs::path& path, const std::string& bytes) {
    std::string temporary = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
    const int out = ::mkstemp(temporary.data());
    if (out < 0) throw runtime::IOError("Cannot create a temporary file next to " + path.string() + ": " + std::strerror(errno));
    auto fail = [&](const std::string& what) {
        const std::string reason = std::strerror(errno);
        ::close(out);
        ::unlink(temporary.c_str());
        throw runtime::IOError("Cannot write " + path.string() + " (" + what + "): " + reason);
    };
    for (size_t written = 0; written < bytes.size();) {
        const ssize_t step = ::write(out, bytes.data() + written, bytes.size() - written);
        if (step < 0 && errno == EINTR) continue;
        if (step < 0) fail("write");
        written += static_cast<size_t>(step);
    }
    struct stat original {};
    if (::stat(path.c_str(), &original) == 0 && ::fchmod(out, original.st_mode & 07777) != 0) fail("mode");
    if (::fsync(out) != 0) fail("flush");
    if (::close(out) != 0) {
        const std::string reason = std::strerror(errno);
        ::unlink(temporary.c_str());
        throw runtime::IOError("Cannot write " + path.string() + " (close): " + reason);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const std::string reason = std::strerror(errno);
        ::unlink(temporary.c_str());
        throw runtime::IOError("Cannot replace " + path.string() + ": " + reason);
    }
    // The rename itself reaches the disk with the folder's entries.
    const int folder = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

// Entries of one folder in name order; a folder that cannot be read is an IOError.
std::vector<fs::directory_entry> SortedEntries(const fs::path& folder) {
    std::error_code error;
    fs::directory_iterator it(folder, error);
    std::vector<fs::directory_entry> entries;
    for (const fs::directory_iterator end; !error && it != end; it.increment(error)) entries.push_back(*it);
    if (error) throw runtime::IOError("Cannot read the folder " + folder.string() + ": " + error.message());
    std::sort(entries.begin(), entries.end(),
              [](const fs::directory_entry& a, const fs::directory_entry& b) { return a.path() < b.path(); });
    return entries;
}

// The files of one folder whose names match the mask, appended in name order.
void AppendMatchingFiles(const std::vector<fs::directory_entry>& entries, const std::string& mask,
                         std::vector<std::string>& files) {
    for (const fs::directory_entry& entry : entries) {
        std::error_code error;
        if (!entry.is_directory(error) && PathUtils::IsNameMatchingPattern(entry.path().filename().string(), mask))
            files.push_back(entry.path().string());
    }
}

// Each sub-folder's matching files, depth first; linked folders are not entered.
void AppendFilesOfSubfolders(const std::vector<fs::directory_entry>& entries, const std::string& mask,
                             std::vector<std::string>& files) {
    for (const fs::directory_entry& entry : entries) {
        std::error_code error;
        if (!entry.is_directory(error) || entry.is_symlink(error)) continue;
        const std::vector<fs::directory_entry> inner = SortedEntries(entry.path());
        AppendMatchingFiles(inner, mask, files);
        AppendFilesOfSubfolders(inner, mask, files);
    }
}

}  // namespace

// ---- Strings -------------------------------------------------------------------------------------

// Splits at every Gradle separator.
std::vector<std::string> AndroidSettingUtils::SplitString(const std::string& targetString) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t at = targetString.find(AndroidUtilsConstants::GRADLE_SEPARATOR); at != std::string::npos;
         at = targetString.find(AndroidUtilsConstants::GRADLE_SEPARATOR, start)) {
        pieces.push_back(targetString.substr(start, at - start));
        start = at + 1;
    }
    pieces.push_back(targetString.substr(start));
    return pieces;
}

// Absent equals only absent.
bool AndroidSettingUtils::IsArraysEquals(const std::optional<std::vector<std::string>>& first,
                                         const std::optional<std::vector<std::string>>& second) {
    if (!first || !second) return !first && !second;
    return *first == *second;
}

// ---- Gradle template -----------------------------------------------------------------------------

// Looks each tag up in the framework's settings; kinds without one were logged there.
void AndroidSettingUtils::AddGradleElements(const std::vector<AndroidGradleElement>& elements) {
    for (const AndroidGradleElement& element : elements) {
        const std::string tag = GradleBuldSettings::Instance()->GetTagByType(element.type);
        if (!tag.empty()) PutTextByTag(tag, Trimmed(element.additionalText), AndroidUtilsConstants::GRADLE_FILE_PATH);
    }
}

// The marker itself is never rewritten, so it stays in place for later insertions.
bool AndroidSettingUtils::PutTextByTag(const std::string& tag, const std::string& text, const std::string& file) {
    if (tag.empty()) throw runtime::ArgumentError("The tag must not be empty.");
    const fs::path path = FileInAssetFolder(file);
    const std::string template_ = ReadWholeFile(path);

    const std::string line = ReplaceAll(text, OLD_GRADLE_KEYWORD, NEW_GRADLE_KEYWORD);
    const std::string insertion = line + "\n" + tag;
    const std::string firstLine = line.substr(0, line.find('\n'));
    if (template_.find(tag) == std::string::npos || template_.find(text) != std::string::npos ||
        template_.find(firstLine) != std::string::npos)
        return false;

    WriteFileAtomically(path, ReplaceAll(template_, tag, insertion));
    return true;
}

// Sub-folders first, the folder's own files last.
std::vector<std::string> AndroidSettingUtils::GetAllFilesInDirectory(const std::string& directory, const std::string& mask) {
    const std::vector<fs::directory_entry> entries = SortedEntries(directory);
    std::vector<std::string> files;
    AppendFilesOfSubfolders(entries, mask, files);
    AppendMatchingFiles(entries, mask, files);
    return files;
}

// ---- Reflection ----------------------------------------------------------------------------------

// Walks the target's type and its bases.
const runtime::MethodInfo* AndroidSettingUtils::GetMethod(const runtime::Value& object, const std::string& name) {
    for (const runtime::TypeInfo* type = object.Type(); type != nullptr; type = type->BaseType())
        if (const runtime::MethodInfo* method = type->FindMethod(name, runtime::Members::Default)) return method;
    return nullptr;
}

// Whether GetMethod finds one.
bool AndroidSettingUtils::HasMethod(const runtime::Value& object, const std::string& name) {
    return GetMethod(object, name) != nullptr;
}

// Walks the target's type and its bases.
const runtime::PropertyInfo* AndroidSettingUtils::GetProperty(const runtime::Value& object, const std::string& name) {
    for (const runtime::TypeInfo* type = object.Type(); type != nullptr; type = type->BaseType())
        if (const runtime::PropertyInfo* property = type->FindProperty(name, runtime::Members::Default)) return property;
    return nullptr;
}

// Whether GetProperty finds one.
bool AndroidSettingUtils::HasProperty(const runtime::Value& object, const std::string& name) {
    return GetProperty(object, name) != nullptr;
}

// Constants are registered as static literal fields; private ones count here.
const runtime::FieldInfo* AndroidSettingUtils::GetConstant(const runtime::Value& object, const std::string& name) {
    const runtime::TypeInfo* type = object.Type();
    if (type == nullptr) return nullptr;
    return type->FindFieldInHierarchy(name, runtime::Members::Static | runtime::Members::NonPublic);
}

// Whether GetConstant finds one.
bool AndroidSettingUtils::HasConstant(const runtime::Value& object, const std::string& name) {
    return GetConstant(object, name) != nullptr;
}

// A missing method is logged, not raised.
runtime::Value AndroidSettingUtils::CallMethod(const runtime::Value& target, const std::string& methodName,
                                               const std::vector<runtime::Value>& parameters) {
    const runtime::MethodInfo* method = GetMethod(target, methodName);
    if (method == nullptr) {
        CustomDebug::LogError("Couldn't found method " + methodName);
        return runtime::Value();
    }
    return method->Invoke(target, parameters);
}
