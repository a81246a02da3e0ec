// engine/platform/PreferencesFile.cpp - encoding, checking and crash-safe replacement of the store
#include "engine/platform/PreferencesFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <system_error>

#include "engine/platform/Crc32.h"
#include "engine/platform/DataFile.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// ---- Encoding ------------------------------------------------------------------------------

// Appends "<count>:<bytes>".
void AppendCounted(std::string& out, std::string_view bytes) {
    out += std::to_string(bytes.size());
    out += ':';
    out.append(bytes.data(), bytes.size());
}

// Eight lower-case hex digits.
std::string Hex8(uint32_t value) {
    char text[9];
    std::snprintf(text, sizeof text, "%08x", value);
    return text;
}

// ---- Decoding ------------------------------------------------------------------------------

// A cursor over the body; every reader returns false on malformed input.
struct Reader {
    std::string_view text;
    size_t at = 0;

    bool AtEnd() const { return at >= text.size(); }

    bool Expect(char c) {
        if (at >= text.size() || text[at] != c) return false;
        ++at;
        return true;
    }

    bool Expect(std::string_view word) {
        if (text.substr(at, word.size()) != word) return false;
        at += word.size();
        return true;
    }

    // Unsigned decimal digits up to the next non-digit.
    template <typename Number>
    bool ReadNumber(Number& value, int base = 10) {
        const char* begin = text.data() + at;
        const char* end = text.data() + text.size();
        if (begin == end || *begin == '+') return false;
        auto [ptr, ec] = std::from_chars(begin, end, value, base);
        if (ec != std::errc() || ptr == begin) return false;
        at += static_cast<size_t>(ptr - begin);
        return true;
    }

    // "<count>:<bytes>".
    bool ReadCounted(std::string& out) {
        size_t count = 0;
        if (!ReadNumber(count) || !Expect(':')) return false;
        if (count > text.size() - at) return false;
        out.assign(text.substr(at, count));
        at += count;
        return true;
    }
};

// Parses the lines between header and trailer.
bool DecodeBody(std::string_view body, PreferenceEntries& entries, std::string& error) {
    Reader reader{body};
    while (!reader.AtEnd()) {
        char kind = body[reader.at++];
        std::string key;
        if (!reader.Expect(' ') || !reader.ReadCounted(key) || !reader.Expect(' ')) {
            error = "malformed entry near byte " + std::to_string(reader.at);
            return false;
        }
        bool ok = false;
        if (kind == 'i') {
            int32_t number = 0;
            ok = reader.ReadNumber(number);
            if (ok) entries[key] = number;
        } else if (kind == 'f') {
            uint32_t bits = 0;
            size_t start = reader.at;
            ok = reader.ReadNumber(bits, 16) && reader.at - start == 8;
            if (ok) {
                float number;
                std::memcpy(&number, &bits, sizeof number);
                entries[key] = number;
            }
        } else if (kind == 's') {
            std::string text;
            ok = reader.ReadCounted(text);
            if (ok) entries[key] = std::move(text);
        }
        if (!ok || !reader.Expect('\n')) {
            error = "malformed entry for key \"" + key + "\"";
            return false;
        }
    }
    return true;
}

// ---- Files ---------------------------------------------------------------------------------

// Holds the advisory lock on "<file>.lock" while it lives. The lock file is opened like every
// data file: never through a link, never blocking, regular files only.
class StoreLock {
public:
    explicit StoreLock(const fs::path& file)
        : descriptor(DataFile::OpenForWriting(file.string() + ".lock", O_RDWR, error)) {
        if (!descriptor.IsOpen()) return;
        while (::flock(descriptor.Get(), LOCK_EX) != 0) {
            if (errno != EINTR) {
                error = DataFile::SystemError("cannot lock " + file.string() + ".lock");
                return;
            }
        }
        locked = true;
    }
    ~StoreLock() {
        if (locked) ::flock(descriptor.Get(), LOCK_UN);
    }
    bool Locked() const { return locked; }
    const std::string& Error() const { return error; }

private:
    std::string error;
    FileDescriptor descriptor;
    bool locked = false;
};

// Reads up to `count` bytes from the start (fewer at end of file); false on a read error.
bool ReadPrefix(int fd, size_t count, std::string& bytes) {
    bytes.assign(count, '\0');
    size_t have = 0;
    while (have < count) {
        const ssize_t n = ::read(fd, bytes.data() + have, count - have);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) break;
        have += static_cast<size_t>(n);
    }
    bytes.resize(have);
    return true;
}

// A byte count in megabytes, for messages.
std::string Megabytes(uint64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
    return text;
}

// Reads the store's bytes: the header first (a file that does not start like a store is not
// read further), then the size against the limit, then the rest.
DataFile::ReadStatus ReadStoreBytes(const fs::path& file, std::string& bytes, std::string& reason) {
    DataFile::ReadStatus status = DataFile::ReadStatus::Read;
    FileDescriptor in = DataFile::OpenForReading(file, status, reason);
    if (!in.IsOpen()) return status;
    if (!ReadPrefix(in.Get(), PreferencesFile::kHeader.size(), bytes)) {
        reason = DataFile::SystemError("cannot read " + file.string());
        return DataFile::ReadStatus::Unreadable;
    }
    if (bytes != PreferencesFile::kHeader) return DataFile::ReadStatus::Read;  // Decode names the fault
    struct stat info {};
    if (::fstat(in.Get(), &info) == 0 && static_cast<uint64_t>(info.st_size) > PreferencesFile::kMaxFileBytes) {
        reason = "the file holds " + Megabytes(static_cast<uint64_t>(info.st_size)) + ", more than the " +
                 Megabytes(PreferencesFile::kMaxFileBytes) + " a preferences store may hold";
        return DataFile::ReadStatus::TooLarge;
    }
    status = DataFile::ReadAtMost(in.Get(), PreferencesFile::kMaxFileBytes - bytes.size(), bytes, reason, file);
    if (status == DataFile::ReadStatus::TooLarge)
        reason = "the file holds more than the " + Megabytes(PreferencesFile::kMaxFileBytes) +
                 " a preferences store may hold";
    return status;
}

// Removes temporary files of writers that are no longer running (killed mid-write).
void RemoveStaleTemporaries(const fs::path& file) {
    const std::string prefix = file.filename().string() + DataFile::kTemporaryMarker;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(file.parent_path(), error)) {
        const std::string name = entry.path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        bool ownOrDead = pid == ::getpid() || pid <= 0 || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
        if (ownOrDead) fs::remove(entry.path(), error);
    }
}

// "<file>.corrupt-YYYYmmdd-HHMMSS", with "-2", "-3"... when that name is taken.
fs::path SetAsideName(const fs::path& file) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    fs::path candidate = file.string() + ".corrupt-" + stamp;
    std::error_code error;
    for (int n = 2; fs::exists(fs::symlink_status(candidate, error)); ++n)
        candidate = file.string() + ".corrupt-" + stamp + "-" + std::to_string(n);
    return candidate;
}

}  // namespace

// Header, sorted entries, trailer.
std::string PreferencesFile::Encode(const PreferenceEntries& entries) {
    std::string out(kHeader);
    for (const auto& [key, value] : entries) {
        if (const int32_t* number = std::get_if<int32_t>(&value)) {
            out += "i ";
            AppendCounted(out, key);
            out += ' ' + std::to_string(*number);
        } else if (const float* real = std::get_if<float>(&value)) {
            uint32_t bits;
            std::memcpy(&bits, real, sizeof bits);
            out += "f ";
            AppendCounted(out, key);
            out += ' ' + Hex8(bits);
        } else {
            out += "s ";
            AppendCounted(out, key);
            out += ' ';
            AppendCounted(out, std::get<std::string>(value));
        }
        out += '\n';
    }
    const uint32_t crc = Crc32(out);
    out += "end " + std::to_string(out.size()) + " " + Hex8(crc) + "\n";
    return out;
}

// Checks header and trailer, then parses the entries.
std::optional<PreferenceEntries> PreferencesFile::Decode(std::string_view bytes, std::string& error) {
    if (bytes.empty()) {
        error = "the file is empty";
        return std::nullopt;
    }
    if (bytes.substr(0, kHeader.size()) != kHeader) {
        error = "the first line is not \"" + std::string(kHeader.substr(0, kHeader.size() - 1)) + "\"";
        return std::nullopt;
    }
    if (bytes.back() != '\n') {
        error = "the file is truncated (no end line)";
        return std::nullopt;
    }
    // The trailer is the last line; it holds no newline of its own, so the one before it ends the body.
    const size_t trailerStart = bytes.rfind('\n', bytes.size() - 2) + 1;
    Reader trailer{bytes.substr(trailerStart)};
    size_t length = 0;
    uint32_t crc = 0;
    bool trailerOk = trailer.Expect("end ") && trailer.ReadNumber(length) && trailer.Expect(' ') &&
                     trailer.ReadNumber(crc, 16) && trailer.Expect('\n') && trailer.AtEnd();
    if (!trailerOk || length != trailerStart) {
        error = "the file is truncated or damaged (bad end line)";
        return std::nullopt;
    }
    if (Crc32(bytes.substr(0, length)) != crc) {
        error = "the checksum does not match";
        return std::nullopt;
    }
    PreferenceEntries entries;
    if (!DecodeBody(bytes.substr(kHeader.size(), length - kHeader.size()), entries, error)) return std::nullopt;
    return entries;
}

// Temporary file, fsync, rename, fsync of the folder; all under the store's lock. A store too
// large to be read back is not written.
bool PreferencesFile::Write(const fs::path& file, const PreferenceEntries& entries, std::string& error) {
    const std::string bytes = Encode(entries);
    if (bytes.size() > kMaxFileBytes) {
        error = "the preferences take " + Megabytes(bytes.size()) + ", more than the " + Megabytes(kMaxFileBytes) +
                " a store may hold";
        return false;
    }
    StoreLock lock(file);
    if (!lock.Locked()) {
        error = lock.Error();
        return false;
    }
    return DataFile::Replace(file, bytes, error);
}

// Loads the store. Damaged stores and things that are not stores are renamed out of the way;
// a store that exists but cannot be read is left exactly as it is.
PreferencesFile::ReadStatus PreferencesFile::Read(const fs::path& file, PreferenceEntries& entries,
                                                  std::string& reason, fs::path& setAsidePath) {
    entries.clear();
    setAsidePath.clear();
    StoreLock lock(file);
    if (lock.Locked()) RemoveStaleTemporaries(file);
    std::string bytes;
    switch (ReadStoreBytes(file, bytes, reason)) {
        case DataFile::ReadStatus::Missing: return ReadStatus::Missing;
        case DataFile::ReadStatus::Unreadable: return ReadStatus::Unreadable;
        case DataFile::ReadStatus::Read:
            if (std::optional<PreferenceEntries> decoded = Decode(bytes, reason)) {
                entries = std::move(*decoded);
                return ReadStatus::Loaded;
            }
            break;
        case DataFile::ReadStatus::NotRegular:
        case DataFile::ReadStatus::TooLarge: break;
    }
    setAsidePath = SetAsideName(file);
    if (::rename(file.c_str(), setAsidePath.c_str()) != 0) {
        reason += "; " + DataFile::SystemError("it could not be moved to " + setAsidePath.string());
        setAsidePath.clear();
    } else {
        DataFile::SyncFolder(file.parent_path());
    }
    return ReadStatus::SetAside;
}

}  // namespace engine
