// engine/platform/DeviceInfo.h - facts about the device the program runs on
//
// The device identifier is a random UUID made once and kept in the player's data folder
// ("device-id"); the machine's own identifiers are never read or sent. The other facts come from
// the operating system (/sys, /proc, uname, /etc/os-release); a fact that cannot be read is 0 or
// empty. The parsers are public so they can be checked against sample texts.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class DeviceInfo {
public:
    static std::string DeviceIdentifier();      // "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx", stable per player folder
    static int ProcessorFrequencyMhz();         // maximum frequency of processor 0, 0 when unknown
    static int SystemMemoryMb();                // total memory, 0 when unknown
    static int ProcessorCount();                // online processors, at least 1
    static std::string OperatingSystem();       // "Linux 6.1.0-18-amd64 (Debian GNU/Linux 12 (bookworm))"
    static std::string DeviceModel();           // the board's product name, or "Desktop computer"

    static int ParseCpuInfoMhz(std::string_view cpuinfo);                  // the largest "cpu MHz"
    static int ParseMemInfoMb(std::string_view meminfo);                   // "MemTotal" in MB
    static std::string ParseOsReleasePrettyName(std::string_view osRelease);  // PRETTY_NAME, unquoted
    static bool IsValidIdentifier(std::string_view text);                  // a version-4 UUID in lower case
    static void ForgetIdentifier();                                        // re-read on next use (tests)
};

}  // namespace engine
