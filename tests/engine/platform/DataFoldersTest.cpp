// Folder discovery: the order of overrides, environment and defaults; creation on first use.
#include "engine/platform/DataFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "TestFolder.h"

using engine::DataFolders;
using enginetest::TestFolder;

namespace {

// Sets or clears an environment variable for one test, restoring it afterwards.
class ScopedVariable {
public:
    // An empty optional means the variable must be absent, which is not the same as set to an
    // empty text. The old value is copied into a string before the change, because setenv and
    // unsetenv may invalidate the pointer getenv returned.
    ScopedVariable(const char* name, std::optional<std::string> value) : name(name) {
        if (const char* old = std::getenv(name)) previous = old;
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    // Guards for the same name unwind in reverse order of construction: in the first test xdgSet
    // puts back the cleared state that xdg made, then xdg puts back the value from before the
    // test.
    ~ScopedVariable() {
        if (previous) setenv(name, previous->c_str(), 1);
        else unsetenv(name);
    }

private:
    // Only the pointer is kept, so the name must outlive the guard; the tests pass literals.
    const char* name;
    std::optional<std::string> previous;
};

class DataFoldersTest : public ::testing::Test {
protected:
    void SetUp() override { DataFolders::Reset(); }
    void TearDown() override { DataFolders::Reset(); }
    TestFolder root;
};

}  // namespace

TEST_F(DataFoldersTest, PlayerFolderFollowsFlagThenEnvironmentThenXdgThenHome) {
    ScopedVariable home("HOME", (root / "home").string());
    ScopedVariable xdg("XDG_DATA_HOME", std::nullopt);
    ScopedVariable data("SNOWPAINT_DATA_DIR", std::nullopt);
    EXPECT_EQ(DataFolders::PlayerDataFolder(), root / "home/.local/share/snowpaint");
    EXPECT_TRUE(std::filesystem::is_directory(root / "home/.local/share/snowpaint"));  // created on first use

    {
        ScopedVariable relativeXdg("XDG_DATA_HOME", "relative/ignored");
        // Reset follows each change of the environment, so the expectation cannot be met by a
        // folder settled under the earlier values.
        DataFolders::Reset();
        EXPECT_EQ(DataFolders::PlayerDataFolder(), root / "home/.local/share/snowpaint");
    }
    ScopedVariable xdgSet("XDG_DATA_HOME", (root / "xdg").string());
    DataFolders::Reset();
    EXPECT_EQ(DataFolders::PlayerDataFolder(), root / "xdg/snowpaint");

    ScopedVariable dataSet("SNOWPAINT_DATA_DIR", (root / "env").string());
    DataFolders::Reset();
    EXPECT_EQ(DataFolders::PlayerDataFolder(), root / "env");

    // No Reset here: the explicit folder must win over the variable still set and over the folder
    // already answered.
    DataFolders::SetPlayerDataFolder(root / "flag/deep");
    EXPECT_EQ(DataFolders::PlayerDataFolder(), root / "flag/deep");
    EXPECT_TRUE(std::filesystem::is_directory(root / "flag/deep"));
}

TEST_F(DataFoldersTest, ReadOnlyFolderFromTheEnvironmentElseTheSourceTree) {
    {
        ScopedVariable assets("SNOWPAINT_ASSETS", (root / "assets").string());
        EXPECT_EQ(DataFolders::ReadOnlyDataFolder(), root / "assets");
        EXPECT_EQ(DataFolders::ApplicationDataFolder(), root / "assets");
    }
    ScopedVariable noAssets("SNOWPAINT_ASSETS", std::nullopt);
    DataFolders::Reset();
    // The test program lives in the build folder, which has no assets/ next to it.
    EXPECT_EQ(DataFolders::ReadOnlyDataFolder(), std::filesystem::path(SNOWPAINT_SOURCE_DIR) / "assets");
    // The explicit folder replaces the source tree answer without a Reset.
    DataFolders::SetReadOnlyDataFolder(root.Path());
    EXPECT_EQ(DataFolders::ReadOnlyDataFolder(), root.Path());
}
