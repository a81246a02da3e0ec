// Device facts and the performance class, target settings from their asset, text constants,
// and the build information file: found in the application's data folder or the build tree's,
// read once, with missing and malformed files giving no entries.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/java/JavaBridge.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFolders.h"
#include "engine/platform/DeviceInfo.h"
#include "framework/core/BuildInfo.h"
#include "framework/core/Constants.h"
#include "framework/core/DeviceInfo.h"
#include "framework/core/TargetSettings.h"
#include "runtime/Errors.h"
#include "support/RecordingPlugin.h"

namespace {

namespace fs = std::filesystem;
using Class = DeviceInfo::PerformanceClass;

// ---- Device ------------------------------------------------------------------------------------

TEST(DeviceInfoTest, PerformanceClassTable) {
    // The rows sit on both sides of each limit: 999 MB is too low and 1000 enough, 1399 MHz too
    // low and 1400 enough, three cores too few and four enough. One figure under its limit decides
    // the class, whatever the others are. A frequency of 0 is not held against the device: with
    // 4000 MB and 8 cores it gives High, while with 999 MB the memory still makes it TooLow.
    struct Case { int mhz, ramMb, cores; Class expected; };
    for (const Case& c : {Case{2000, 900, 8, Class::TooLow}, Case{2000, 1000, 8, Class::High},
                          Case{1399, 4000, 8, Class::TooLow}, Case{1400, 1000, 4, Class::High},
                          Case{2000, 4000, 3, Class::TooLow}, Case{0, 4000, 8, Class::High},
                          Case{0, 999, 8, Class::TooLow}}) {
        EXPECT_EQ(DeviceInfo::ClassOf(c.mhz, c.ramMb, c.cores), c.expected) << c.mhz << " " << c.ramMb << " " << c.cores;
    }
    // Pins the numbers as well as the names, since inserting or reordering an enumerator would
    // shift them.
    EXPECT_EQ(static_cast<int>(Class::TooLow), 0);
    EXPECT_EQ(static_cast<int>(Class::iPhone5), 5);
    EXPECT_EQ(static_cast<int>(Class::High), 6);
}

TEST(DeviceInfoTest, CurrentClassReadsThisMachine) {
    // These are readings of the real machine, so no exact values are expected; the test shows that
    // CurrentClass feeds the same three figures to ClassOf. The frequency gets no bound of its
    // own, as ClassOf accepts 0 for it.
    const int mhz = engine::DeviceInfo::ProcessorFrequencyMhz();
    const int memory = engine::DeviceInfo::SystemMemoryMb();
    const int cores = engine::DeviceInfo::ProcessorCount();
    EXPECT_GT(memory, 0);
    EXPECT_GE(cores, 1);
    EXPECT_EQ(DeviceInfo::CurrentClass(), DeviceInfo::ClassOf(mhz, memory, cores));
}

TEST(DeviceInfoTest, IdentifierAndSystemVersionOnTheDesktop) {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    const fs::path folder = fs::temp_directory_path() / ("deviceinfo-" + std::to_string(::getpid()));
    engine::DataFolders::SetPlayerDataFolder(folder);
    // Drops an identifier left by earlier code, so that the one checked here is obtained with the
    // temporary folder in place.
    engine::DeviceInfo::ForgetIdentifier();
    const std::string id = DeviceInfo::UUID();
    EXPECT_TRUE(engine::DeviceInfo::IsValidIdentifier(id)) << id;
    EXPECT_EQ(DeviceInfo::UUID(), id);
    EXPECT_EQ(DeviceInfo::OperationSystemVersion(), engine::DeviceInfo::OperatingSystem());
    EXPECT_FALSE(DeviceInfo::OperationSystemVersion().empty());
    // Forgotten once more before the folder goes, so that later code does not go on with this
    // test's identifier.
    engine::DeviceInfo::ForgetIdentifier();
    engine::DataFolders::Reset();
    fs::remove_all(folder);
}

TEST(DeviceInfoTest, SystemVersionOnAndroidComesFromTheJavaBuildClass) {
    auto plugin = std::make_shared<testsupport::RecordingPlugin>();
    // The recording plugin answers for the Java side, so the Android path can be followed without
    // a device.
    plugin->SetStatic("android.os.Build$VERSION", "RELEASE", runtime::Value(std::string("13")));
    engine::ScopedJavaHost host(plugin);
    const engine::RuntimePlatform previous = engine::Application::Platform();
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    const std::string version = DeviceInfo::OperationSystemVersion();
    // The platform is shared by the whole process. It is put back before the check, so a failing
    // expectation cannot leave Android set for later tests.
    engine::Application::SetPlatform(previous);
    EXPECT_EQ(version, "13");
}

// ---- Target settings and constants -------------------------------------------------------------

TEST(TargetSettingsTest, ReadersUseTheAndroidBlockOfTheAsset) {
    // Built from the source directory, so the asset is found whatever folder the test is started
    // in.
    engine::DataFolders::SetReadOnlyDataFolder(std::string(SNOWPAINT_SOURCE_DIR) + "/tests/framework/core/assets");
    EXPECT_EQ(TargetSettings::ApplicationIdentifier(), "com.example.snow");
    EXPECT_EQ(TargetSettings::ApplicationName(), "Snow");
    EXPECT_EQ(TargetSettings::ApplicationCompany(), "Example Company");
    EXPECT_EQ(TargetSettings::EngineProjectId(), "project-17");
    EXPECT_EQ(TargetSettings::VersionName(), "1.4.2");
    engine::DataFolders::Reset();
}

TEST(ConstantsTest, ColourTagsAreCaretCAndEightHexDigits) {
    using Tags = Constants::TextColorTags;
    for (std::string_view tag : {Tags::GRAY, Tags::GREEN, Tags::BLUE, Tags::YELLOW, Tags::LIGHT_GRAY, Tags::LIGHT_GREEN,
                                 Tags::LIGHT_GRAY_SECOND_VERSION, Tags::LIGHT_BLUE_SECOND_VERSION, Tags::PERKS_DESK_GRAY,
                                 Tags::WHITE}) {
        // A tag of the wrong length ends the test here, before substr is used on it; substr throws
        // when its start lies past the end.
        ASSERT_EQ(tag.size(), 10u) << tag;
        EXPECT_EQ(tag.substr(0, 2), "^C");
        // isxdigit also accepts a to f, so islower is needed to insist on capitals. The cast
        // matters because these functions are undefined for negative char values.
        for (char c : tag.substr(2)) EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(c)) && !std::islower(c)) << tag;
    }
    EXPECT_EQ(Tags::GREEN, "^C64B804FF");
    EXPECT_EQ(Tags::LIGHT_GREEN, "^C439A04AA");
    EXPECT_EQ(Tags::PERKS_DESK_GRAY, "^C5778A6FF");
    EXPECT_EQ(Constants::LocalizationTags::START_COLOR, "%tag_start_color%");
    EXPECT_EQ(Constants::LocalizationTags::NUMBER, "%tag_number%");
    EXPECT_EQ(Constants::LocalizationTags::LINE, "%tag_line%");
}

// ---- Build information -------------------------------------------------------------------------

class BuildInfoTest : public ::testing::Test {
protected:
    // Gives each test its own folder tree, named after the process and the test, with one
    // Resources folder for the application and one for the build. A tree left by an earlier run is
    // deleted first, so a stale file cannot be picked up.
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("buildinfo-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "app" / "Resources");
        fs::create_directories(root / "build" / "Resources");
        engine::DataFolders::SetReadOnlyDataFolder(root / "app");
        // Entries are read once and then kept, so those of an earlier test must be dropped. The
        // reset also brings back the default build folder, on which the last test relies.
        BuildInfo::Reset();
    }
    void TearDown() override {
        // Clears the static entries and folders before the tree they were read from is deleted.
        BuildInfo::Reset();
        engine::DataFolders::Reset();
        // Gives the owner full rights on the root again, since a folder without them cannot be
        // emptied. The call is not recursive.
        fs::permissions(root, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(root);
    }
    void Write(const std::string& where, const std::string& text) {
        // The temporary stream is closed at the end of the statement, so the text is written out
        // before the next read.
        std::ofstream(root / where / "Resources" / "build_info.json") << text;
    }

    fs::path root;
};

TEST_F(BuildInfoTest, ReadsTheApplicationsFileAndCachesIt) {
    BuildInfo::SetBuildDataFolder(root / "build");
    Write("app", R"({"BuildNumber":"57","Revision":"abc"})");
    // A different number in the build tree's file shows which of the two was read.
    Write("build", R"({"BuildNumber":"1"})");
    EXPECT_EQ(BuildInfo::GetInfoByKey(BuildInfo::BuildNumberKey), "57");
    EXPECT_EQ(BuildInfo::GetInfoByKey("Revision"), "abc");
    EXPECT_EQ(BuildInfo::GetInfoByKey("Missing"), "");
    Write("app", R"({"BuildNumber":"58"})");
    EXPECT_EQ(BuildInfo::GetInfoByKey("BuildNumber"), "57");   // cached
    // BuildNumber and Revision; asking for Missing has not added an entry.
    EXPECT_EQ(BuildInfo::BuildInfoDictionary().Count(), 2);
}

TEST_F(BuildInfoTest, FallsBackToTheBuildTreesFile) {
    BuildInfo::SetBuildDataFolder(root / "build");
    Write("build", R"({"BuildNumber":"12"})");
    EXPECT_EQ(BuildInfo::FindFile(), root / "build" / "Resources" / "build_info.json");
    EXPECT_EQ(BuildInfo::GetInfoByKey("BuildNumber"), "12");
}

TEST_F(BuildInfoTest, MissingOrMalformedFilesGiveNoEntries) {
    // An empty path switches off the fallback, leaving the application's folder as the one place
    // to look.
    BuildInfo::SetBuildDataFolder(fs::path());
    EXPECT_EQ(BuildInfo::FindFile(), std::nullopt);
    EXPECT_EQ(BuildInfo::GetInfoByKey("BuildNumber"), "");
    // The texts are, in order: a number where text is expected, an array, a missing colon, plain
    // words, an empty file and a bare string. Each must give an empty dictionary, not an
    // exception.
    for (const char* text : {R"({"BuildNumber":57})", "[1,2]", "{\"BuildNumber\" \"5\"}", "not json", "", "\"text\""}) {
        // Without a reset in each round the result of the previous text would still be held and
        // the new file would not be read. The build folder is cleared again afterwards because the
        // reset restores its default.
        BuildInfo::Reset();
        BuildInfo::SetBuildDataFolder(fs::path());
        Write("app", text);
        EXPECT_EQ(BuildInfo::GetInfoByKey("BuildNumber"), "") << text;
        EXPECT_EQ(BuildInfo::BuildInfoDictionary().Count(), 0) << text;
    }
}

TEST_F(BuildInfoTest, AFileThatCannotBeReadIsAnError) {
    BuildInfo::SetBuildDataFolder(fs::path());
    // A file whose every read fails, for any user: this process's memory read at offset 0.
    fs::create_symlink("/proc/self/mem", root / "app" / "Resources" / "build_info.json");
    // A file that exists but fails to read raises, while a missing or malformed one counts as
    // having no entries.
    EXPECT_THROW(BuildInfo::GetInfoByKey("BuildNumber"), runtime::IOError);
}

TEST_F(BuildInfoTest, TheBuildWritesTheRevisionCountIntoItsDataFolder) {
    // No file in the application's folder: the one the build wrote into its tree is read.
    const std::optional<fs::path> file = BuildInfo::FindFile();
    // The optional is dereferenced next, so an empty one must end the test here.
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(*file, fs::path(SNOWPAINT_BINARY_DIR) / "data" / "Resources" / "build_info.json");
    const std::string number = BuildInfo::GetInfoByKey(BuildInfo::BuildNumberKey);
    ASSERT_FALSE(number.empty());
    for (char c : number) EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c))) << number;
    const std::string revision = BuildInfo::GetInfoByKey("Revision");
    // The value depends on where the build was made, so the test accepts the word unknown or a
    // text of 40 characters.
    EXPECT_TRUE(revision == "unknown" || revision.size() == 40) << revision;
    EXPECT_EQ(BuildInfo::GetInfoByKey("BuildDate").size(), 20u);
    // The generated file belongs in the build tree and must not appear among the source assets.
    EXPECT_FALSE(fs::exists(fs::path(SNOWPAINT_SOURCE_DIR) / "assets" / "Resources" / "build_info.json"));
}

}  // namespace
