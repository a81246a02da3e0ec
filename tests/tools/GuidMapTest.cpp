// guid_mapper over a small assets folder made for each test: side files made once and kept,
// the map's paths and text, and what the check reports when assets come and go.
#include "tools/guids/GuidMap.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "engine/platform/DataFolders.h"
#include "framework/storage/AssetLink.h"
#include "framework/storage/GUIDMapper.h"

namespace {

namespace fs = std::filesystem;
using tools::guids::CheckMap;
using tools::guids::WriteMap;

// Runs WriteMap and CheckMap on a small asset folder that SetUp builds afresh for each test,
// holding two files that ship, a drawing source and a hidden file. A typical test calls Write,
// changes the folder through Touch or a file operation, then reads the return code, the text in
// err and the files left behind. Write and Check share the out and err streams and clear them
// first, so an expectation sees the text of the latest call alone.
class GuidMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep tests that run at the same time in separate processes
    // out of each other's folders.
    root = fs::temp_directory_path() / ("snowpaint-guids-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that stopped early may have left side files and a map here, and those would change
    // what the first Write does.
    fs::remove_all(root);
    Touch("Resources/Config.json", "{}");
    Touch("textures/snow.png", "png");
    Touch("drawings/src/01_star.txt", "source");   // sources do not ship
    Touch(".hidden", "x");
  }
  void TearDown() override { fs::remove_all(root); }

  void Touch(const std::string& name, const std::string& text) {
    // An output stream does not create folders, so missing parents are made first. Opening it also
    // empties an existing file, which lets the tests use Touch to overwrite side files and the
    // map.
    fs::create_directories((root / name).parent_path());
    std::ofstream(root / name, std::ios::binary) << text;
  }
  // A missing file reads as an empty string, because the iterators meet at once on a stream that
  // failed to open.
  std::string Read(const std::string& name) const {
    std::ifstream in(root / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The GUID in an asset's side file.
  std::string GuidOf(const std::string& asset) const {
    std::string text = Read(asset + ".guid");
    // Drops the single line end of a side file, so the result can be compared with GUIDs inside
    // the map. An absent side file gives an empty string.
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
  }
  int Write() {
    out.str("");
    err.str("");
    return WriteMap(root, out, err);
  }
  int Check() {
    out.str("");
    err.str("");
    return CheckMap(root, out, err);
  }

  fs::path root;
  std::ostringstream out, err;
};

TEST_F(GuidMapTest, ShippedFilesMapToTheirProjectPaths) {
  const std::vector<tools::guids::MappedAsset> assets = tools::guids::ListAssets(root);
  // Four files exist, but the one under drawings/src and the one with a leading dot are left out.
  // The indexes below also rely on Resources coming before textures.
  ASSERT_EQ(assets.size(), 2u);
  EXPECT_EQ(assets[0].relativePath, "Resources/Config.json");
  EXPECT_EQ(assets[0].projectPath, "Assets/Resources/Config.json");
  EXPECT_EQ(assets[1].projectPath, "Assets/StreamingAssets/textures/snow.png");
  // Only the whole folder name Resources keeps its place under Assets. A folder that merely begins
  // with that word goes under StreamingAssets like the rest.
  EXPECT_EQ(tools::guids::ProjectPathOf("ResourcesExtra/a.png"), "Assets/StreamingAssets/ResourcesExtra/a.png");
}

TEST_F(GuidMapTest, GuidsAreRandomAndWellFormed) {
  std::set<std::string> seen;
  for (int i = 0; i < 64; ++i) {
    const std::string guid = tools::guids::NewGuid();
    EXPECT_TRUE(tools::guids::IsValidGuid(guid)) << guid;
    seen.insert(guid);
  }
  // A set drops duplicates, so 64 entries mean that no GUID came up twice.
  EXPECT_EQ(seen.size(), 64u);
  // In order: empty, capital letters, dashes, 31 digits instead of 32, and 32 characters ending in
  // a letter that is not a hex digit.
  for (const char* bad : {"", "0A1B2C3D4E5F60718293A4B5C6D7E8F9", "0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9",
                          "0a1b2c3d4e5f60718293a4b5c6d7e8f", "0a1b2c3d4e5f60718293a4b5c6d7e8fg"})
    EXPECT_FALSE(tools::guids::IsValidGuid(bad)) << bad;
}

TEST_F(GuidMapTest, WritingMakesSideFilesOnceAndTheMapFromThem) {
  ASSERT_EQ(Write(), 0) << err.str();
  const std::string config = GuidOf("Resources/Config.json");
  const std::string snow = GuidOf("textures/snow.png");
  EXPECT_TRUE(tools::guids::IsValidGuid(config));
  EXPECT_NE(config, snow);
  EXPECT_FALSE(fs::exists(root / "drawings/src/01_star.txt.guid"));
  EXPECT_FALSE(fs::exists(root / ".hidden.guid"));
  // Compares the whole text, so indentation, commas and the last line end count too. Entries
  // follow the asset paths and not the GUIDs, whose random order would differ from run to run.
  EXPECT_EQ(Read("guids"), "{\n  \"" + config + "\": \"Assets/Resources/Config.json\",\n  \"" + snow +
                               "\": \"Assets/StreamingAssets/textures/snow.png\"\n}\n");
  EXPECT_EQ(Check(), 0) << err.str();

  // Again: nothing changes, GUIDs stay.
  const auto written = fs::last_write_time(root / "guids");
  ASSERT_EQ(Write(), 0);
  EXPECT_EQ(GuidOf("textures/snow.png"), snow);
  // An unchanged time shows that the second Write left the file alone instead of writing the same
  // text again.
  EXPECT_EQ(fs::last_write_time(root / "guids"), written);
  EXPECT_EQ(out.str(), "");
}

TEST_F(GuidMapTest, CheckAsksForTheToolWhenAnAssetIsNew) {
  ASSERT_EQ(Write(), 0);
  Touch("sounds/chime.wav", "RIFF");
  EXPECT_EQ(Check(), 1);
  EXPECT_NE(err.str().find("sounds/chime.wav: no GUID side file (sounds/chime.wav.guid) yet"), std::string::npos)
      << err.str();
  EXPECT_NE(err.str().find("run guid_mapper"), std::string::npos);
  EXPECT_NE(err.str().find("(tools/guids)"), std::string::npos);
  EXPECT_FALSE(fs::exists(root / "sounds/chime.wav.guid"));   // the check writes nothing

  // Remembered before the next Write, which must add an entry for the new sound without giving
  // older assets new GUIDs.
  const std::string snow = GuidOf("textures/snow.png");
  ASSERT_EQ(Write(), 0);
  EXPECT_EQ(GuidOf("textures/snow.png"), snow);
  EXPECT_NE(Read("guids").find(GuidOf("sounds/chime.wav") + "\": \"Assets/StreamingAssets/sounds/chime.wav\""),
            std::string::npos);
  EXPECT_EQ(Check(), 0) << err.str();
}

TEST_F(GuidMapTest, CheckFindsWhatWritingWouldChange) {
  ASSERT_EQ(Write(), 0);
  const std::string map = Read("guids");

  std::string edited = map;
  // Both names have 8 characters, so only the path of this entry changes and the map stays well
  // formed.
  edited.replace(edited.find("snow.png"), 8, "snow.jpg");   // an entry edited by hand
  Touch("guids", edited);
  EXPECT_EQ(Check(), 1);
  EXPECT_NE(err.str().find("out of date"), std::string::npos) << err.str();
  // The complaint names the GUID whose proper entry is absent, since the edited line now pairs it
  // with another path.
  EXPECT_NE(err.str().find("does not map " + GuidOf("textures/snow.png")), std::string::npos) << err.str();

  fs::remove(root / "guids");
  EXPECT_EQ(Check(), 1);
  EXPECT_NE(err.str().find("guids: missing"), std::string::npos) << err.str();
  // Puts the map back, so that the rename below is the only thing wrong in the next check.
  ASSERT_EQ(Write(), 0);

  // One rename makes two differences: field.png has no side file, and snow.png.guid has no asset.
  // The following Write settles both, and the last Check confirms it.
  fs::rename(root / "textures/snow.png", root / "textures/field.png");   // the side file stays behind
  EXPECT_EQ(Check(), 1);
  EXPECT_NE(err.str().find("snow.png.guid: side file of an asset that is gone"), std::string::npos) << err.str();
  ASSERT_EQ(Write(), 0);
  EXPECT_FALSE(fs::exists(root / "textures/snow.png.guid"));
  EXPECT_EQ(Check(), 0) << err.str();
}

TEST_F(GuidMapTest, BrokenSideFilesStopBothModes) {
  ASSERT_EQ(Write(), 0);
  const std::string map = Read("guids");
  Touch("textures/snow.png.guid", "not-a-guid\n");
  EXPECT_EQ(Check(), 1);
  EXPECT_NE(err.str().find("snow.png.guid: not a GUID"), std::string::npos) << err.str();
  EXPECT_EQ(Write(), 1);
  EXPECT_EQ(Read("textures/snow.png.guid"), "not-a-guid\n");   // never replaced behind the user's back
  // A failed Write must leave the old map in place, not one that lacks the broken asset.
  EXPECT_EQ(Read("guids"), map);

  // The map is keyed by GUID, so two assets with the same one cannot both have an entry. The
  // message must name both holders.
  Touch("textures/snow.png.guid", GuidOf("Resources/Config.json") + "\n");   // a copied side file
  EXPECT_EQ(Write(), 1);
  EXPECT_NE(err.str().find("is held by Resources/Config.json and textures/snow.png"), std::string::npos) << err.str();
  EXPECT_EQ(Check(), 1);
}

TEST_F(GuidMapTest, WrittenMapIsWhatTheGameReads) {
  // The name has a two-byte UTF-8 letter, a space and quotes. The quotes would end the string in
  // the map early if they were written unescaped.
  Touch("Resources/Sprites/sn\xC3\xB6w \"1\".png", "png");   // escaping in the map
  ASSERT_EQ(Write(), 0);
  // The folder is set before the reset, so the first lookup afterwards finds this test's three
  // assets.
  engine::DataFolders::SetReadOnlyDataFolder(root);
  GUIDMapper::Reset();
  EXPECT_EQ(GUIDMapper::Count(), 3);
  const AssetLink link = AssetLink::FromGuid(GuidOf("Resources/Sprites/sn\xC3\xB6w \"1\".png"));
  // A resource path loses the Resources folder and the extension, while a streaming asset below
  // gives its full path on disk.
  EXPECT_EQ(link.ResourcePath(), "Sprites/sn\xC3\xB6w \"1\"");
  EXPECT_EQ(AssetLink::FromGuid(GuidOf("textures/snow.png")).StreamingAssetPath(), (root / "textures/snow.png").string());
  // The mapper and the data folder outlive the test, so both are reset before TearDown removes the
  // folder they refer to.
  GUIDMapper::Reset();
  engine::DataFolders::Reset();
}

}  // namespace
