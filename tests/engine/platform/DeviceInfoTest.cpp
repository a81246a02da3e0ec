// Device facts: the stored identifier and the parsers of the system's files.
#include "engine/platform/DeviceInfo.h"

#include <gtest/gtest.h>

#include "TestFolder.h"
#include "engine/platform/DataFolders.h"

using engine::DataFolders;
using engine::DeviceInfo;
using enginetest::ReadFile;
using enginetest::TestFolder;
using enginetest::WriteFile;

namespace {

// Points the player folder at a temporary one and drops the remembered identifier on both sides of
// a test, so neither the real player's file nor another test's identifier gets in.
class DeviceIdentifierTest : public ::testing::Test {
protected:
    void SetUp() override {
        DataFolders::SetPlayerDataFolder(player.Path());
        DeviceInfo::ForgetIdentifier();
    }
    void TearDown() override {
        DataFolders::Reset();
        DeviceInfo::ForgetIdentifier();
    }
    TestFolder player;
};

}  // namespace

TEST_F(DeviceIdentifierTest, IsMadeOnceAndReadBackFromThePlayerFolder) {
    const std::string first = DeviceInfo::DeviceIdentifier();
    EXPECT_TRUE(DeviceInfo::IsValidIdentifier(first)) << first;
    EXPECT_EQ(ReadFile(player / "device-id"), first + "\n");
    // Without this the next call could answer from memory and the file would not be tested;
    // forgetting stands in for a restart.
    DeviceInfo::ForgetIdentifier();
    EXPECT_EQ(DeviceInfo::DeviceIdentifier(), first);  // the same after a restart

    // The new folder holds no device-id, so an identifier must be made afresh on the same machine.
    TestFolder otherPlayer;
    DataFolders::SetPlayerDataFolder(otherPlayer.Path());
    DeviceInfo::ForgetIdentifier();
    EXPECT_NE(DeviceInfo::DeviceIdentifier(), first);  // random, not derived from the machine
}

TEST_F(DeviceIdentifierTest, ADamagedIdentifierFileIsReplaced) {
    WriteFile(player / "device-id", "not-a-uuid\n");
    const std::string identifier = DeviceInfo::DeviceIdentifier();
    EXPECT_TRUE(DeviceInfo::IsValidIdentifier(identifier));
    EXPECT_EQ(ReadFile(player / "device-id"), identifier + "\n");
}

TEST(DeviceInfo, IdentifierFormat) {
    // The accepted form is lowercase hex in groups of 8-4-4-4-12 with a 4 leading the third group.
    // The refusals below each break one thing: the version digit, the letter case, the length (one
    // digit short) and the first separator.
    EXPECT_TRUE(DeviceInfo::IsValidIdentifier("3f2504e0-4f89-41d3-9a0c-0305e82c3301"));
    EXPECT_FALSE(DeviceInfo::IsValidIdentifier("3f2504e0-4f89-11d3-9a0c-0305e82c3301"));  // version 1
    EXPECT_FALSE(DeviceInfo::IsValidIdentifier("3F2504E0-4F89-41D3-9A0C-0305E82C3301"));
    EXPECT_FALSE(DeviceInfo::IsValidIdentifier("3f2504e0-4f89-41d3-9a0c-0305e82c330"));
    EXPECT_FALSE(DeviceInfo::IsValidIdentifier("3f2504e0x4f89-41d3-9a0c-0305e82c3301"));
}

TEST(DeviceInfo, ParsesTheSystemFiles) {
    // Two processors report 1995.312 and 2400.000; the result is the larger one as a whole number.
    EXPECT_EQ(DeviceInfo::ParseCpuInfoMhz("processor\t: 0\ncpu MHz\t\t: 1995.312\nprocessor\t: 1\ncpu MHz\t\t: 2400.000\n"), 2400);
    EXPECT_EQ(DeviceInfo::ParseCpuInfoMhz("processor\t: 0\nBogoMIPS\t: 48.00\n"), 0);  // no frequency (many ARM boards)
    // The file counts in kB, so 16318480 / 1024 = 15936.02, cut to 15936. Without a MemTotal line
    // the result is 0.
    EXPECT_EQ(DeviceInfo::ParseMemInfoMb("MemTotal:       16318480 kB\nMemFree:  100 kB\n"), 15936);
    EXPECT_EQ(DeviceInfo::ParseMemInfoMb("MemFree:  100 kB\n"), 0);
    // The NAME line holds a similar text and must not be taken for PRETTY_NAME; surrounding quotes
    // are removed, and an unquoted value works too.
    EXPECT_EQ(DeviceInfo::ParseOsReleasePrettyName("NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"),
              "Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ(DeviceInfo::ParseOsReleasePrettyName("PRETTY_NAME=Alpine\n"), "Alpine");
    EXPECT_EQ(DeviceInfo::ParseOsReleasePrettyName("NAME=x\n"), "");
}

TEST(DeviceInfo, LiveFactsAreSane) {
    EXPECT_GE(DeviceInfo::ProcessorCount(), 1);
    EXPECT_GT(DeviceInfo::SystemMemoryMb(), 0);
    // rfind with position 0 can match only at the very start, so this is a prefix test.
    EXPECT_EQ(DeviceInfo::OperatingSystem().rfind("Linux ", 0), 0u) << DeviceInfo::OperatingSystem();
    EXPECT_FALSE(DeviceInfo::DeviceModel().empty());
}
