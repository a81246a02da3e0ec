// engine/platform/DeviceInfo.cpp - device facts from the operating system
#include "engine/platform/DeviceInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <random>
#include <system_error>

#include "engine/platform/DataFile.h"
#include "engine/platform/DataFolders.h"
#include "engine/platform/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kIdentifierFile = "device-id";

std::mutex identifierMutex;
std::optional<std::string> cachedIdentifier;

// A whole small file, or "" when unreadable.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Leading and trailing white space removed.
std::string_view Trim(std::string_view text) {
    const char* space = " \t\r\n";
    size_t first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// A new random version-4 UUID.
std::string NewIdentifier() {
    std::random_device device;
    unsigned char bytes[16];
    for (unsigned char& byte : bytes) byte = static_cast<unsigned char>(device() & 0xFF);
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    char text[37];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", bytes[0],
                  bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
                  bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

// Writes the identifier through an exclusive temporary file and a rename, so it is never half
// written and never written through a link.
void StoreIdentifier(const fs::path& file, const std::string& identifier) {
    std::string error;
    if (!DataFile::Replace(file, identifier + "\n", error))
        Log::Warning("Cannot store the device identifier in " + file.string() + ": " + error);
}

// The stored identifier file's text, "" when it is missing, not a regular file or too long.
std::string ReadIdentifierFile(const fs::path& file) {
    std::string bytes;
    std::string error;
    return DataFile::Read(file, 256, bytes, error) == DataFile::ReadStatus::Read ? bytes : std::string();
}

}  // namespace

// Read from the player's folder, or made and stored there on first use.
std::string DeviceInfo::DeviceIdentifier() {
    std::lock_guard lock(identifierMutex);
    if (cachedIdentifier) return *cachedIdentifier;
    const fs::path file = DataFolders::PlayerDataFolder() / kIdentifierFile;
    std::string stored(Trim(ReadIdentifierFile(file)));
    if (!IsValidIdentifier(stored)) {
        stored = NewIdentifier();
        StoreIdentifier(file, stored);
    }
    cachedIdentifier = stored;
    return stored;
}

// cpufreq's maximum (kHz), else the largest "cpu MHz" of /proc/cpuinfo.
int DeviceInfo::ProcessorFrequencyMhz() {
    std::string maxFreq(Trim(ReadText("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq")));
    long kiloHertz = 0;
    auto [end, error] = std::from_chars(maxFreq.data(), maxFreq.data() + maxFreq.size(), kiloHertz);
    if (error == std::errc() && kiloHertz > 0) return static_cast<int>(kiloHertz / 1000);
    return ParseCpuInfoMhz(ReadText("/proc/cpuinfo"));
}

int DeviceInfo::SystemMemoryMb() { return ParseMemInfoMb(ReadText("/proc/meminfo")); }

int DeviceInfo::ProcessorCount() {
    long count = ::sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 ? static_cast<int>(count) : 1;
}

// Kernel name and release, with the distribution's pretty name when there is one.
std::string DeviceInfo::OperatingSystem() {
    utsname names{};
    std::string text = ::uname(&names) == 0 ? std::string(names.sysname) + " " + names.release : "Linux";
    std::string pretty = ParseOsReleasePrettyName(ReadText("/etc/os-release"));
    if (pretty.empty()) pretty = ParseOsReleasePrettyName(ReadText("/usr/lib/os-release"));
    return pretty.empty() ? text : text + " (" + pretty + ")";
}

// The firmware's product name.
std::string DeviceInfo::DeviceModel() {
    std::string model(Trim(ReadText("/sys/devices/virtual/dmi/id/product_name")));
    return model.empty() ? "Desktop computer" : model;
}

// Lines "cpu MHz\t\t: 2400.000"; the largest wins.
int DeviceInfo::ParseCpuInfoMhz(std::string_view cpuinfo) {
    double best = 0;
    size_t start = 0;
    while (start < cpuinfo.size()) {
        size_t end = cpuinfo.find('\n', start);
        if (end == std::string_view::npos) end = cpuinfo.size();
        std::string_view line = cpuinfo.substr(start, end - start);
        start = end + 1;
        size_t colon = line.find(':');
        if (colon == std::string_view::npos || Trim(line.substr(0, colon)) != "cpu MHz") continue;
        std::string_view number = Trim(line.substr(colon + 1));
        double mhz = 0;
        auto [ptr, error] = std::from_chars(number.data(), number.data() + number.size(), mhz);
        if (error == std::errc() && mhz > best) best = mhz;
    }
    return static_cast<int>(best + 0.5);
}

// "MemTotal:       16318480 kB".
int DeviceInfo::ParseMemInfoMb(std::string_view meminfo) {
    size_t at = meminfo.find("MemTotal:");
    if (at == std::string_view::npos) return 0;
    std::string_view rest = meminfo.substr(at + 9);
    rest = rest.substr(0, rest.find('\n'));
    rest = Trim(rest);
    long long kiloBytes = 0;
    auto [ptr, error] = std::from_chars(rest.data(), rest.data() + rest.size(), kiloBytes);
    if (error != std::errc()) return 0;
    return static_cast<int>(kiloBytes / 1024);
}

// PRETTY_NAME="Debian GNU/Linux 12 (bookworm)" -> Debian GNU/Linux 12 (bookworm).
std::string DeviceInfo::ParseOsReleasePrettyName(std::string_view osRelease) {
    size_t start = 0;
    while (start < osRelease.size()) {
        size_t end = osRelease.find('\n', start);
        if (end == std::string_view::npos) end = osRelease.size();
        std::string_view line = Trim(osRelease.substr(start, end - start));
        start = end + 1;
        if (line.substr(0, 12) != "PRETTY_NAME=") continue;
        std::string_view value = line.substr(12);
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return std::string(value);
    }
    return std::string();
}

// 8-4-4-4-12 lower-case hex digits, version 4.
bool DeviceInfo::IsValidIdentifier(std::string_view text) {
    if (text.size() != 36) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return text[14] == '4';
}

void DeviceInfo::ForgetIdentifier() {
    std::lock_guard lock(identifierMutex);
    cachedIdentifier.reset();
}

}  // namespace engine
