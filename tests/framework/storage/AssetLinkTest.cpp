// The GUID map and asset links over a small read-only data folder made for each test: paths
// from GUIDs, resources and raw files loaded at once and over headless frames, instances,
// unloading, and the map's failures.
#include "framework/storage/AssetLink.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/HeadlessRunner.h"
#include "engine/graphics/Texture2D.h"
#include "engine/platform/DataFolders.h"
#include "engine/platform/Log.h"
#include "engine/platform/Resources.h"
#include "framework/storage/AssetQueue.h"
#include "framework/storage/AssetResource.h"
#include "framework/storage/AssetStreaming.h"
#include "framework/storage/GUIDMapper.h"
#include "framework/storage/Json.h"
#include "support/ScopedDevelopmentBuild.h"

// Content that points at an art asset by link, stored as a settings asset.
struct LinkedArt {
    std::string title;   // any other field
    AssetLink icon;      // stored as its GUID only
};

// The registered name is what a settings file must give as its "type", and the field names are the
// JSON keys. Serialized text lists the fields in this order, which the settings asset test
// compares exactly.
RUNTIME_TYPE(LinkedArt, "Tests.LinkedArt") {
    type.Field("title", &LinkedArt::title);
    type.Field("icon", &LinkedArt::icon);
}

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;

// The five GUIDs cover the kinds of map entry: a good texture, a raw file, a resource that is no
// image, a mapped file that does not exist, and a path in neither known folder. Adding one to the
// map changes the count of 5 expected by the first test.
constexpr const char* kStarGuid = "0a1b2c3d4e5f60718293a4b5c6d7e8f9";
constexpr const char* kIntroGuid = "11111111111111111111111111111111";
constexpr const char* kBrokenGuid = "22222222222222222222222222222222";
constexpr const char* kMissingFileGuid = "33333333333333333333333333333333";
constexpr const char* kNowhereGuid = "44444444444444444444444444444444";

// A read-only data folder with a map, a 3 x 2 texture resource and a raw file.
class AssetLinkTest : public ::testing::Test {
protected:
    // The files and the map are written before the folder is announced. The mapper is then reset
    // so that nothing read for an earlier test is reused, and the runner is made last, when its
    // surroundings are complete.
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time out of each
        // other's folders. The removal below clears what a broken-off run may have left under the
        // same name.
        root = fs::temp_directory_path() /
               ("snowpaint-assets-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "Resources/Sprites");
        fs::create_directories(root / "movies");
        engine::Texture2D star(3, 2);
        star.SetPixel(0, 0, engine::Color(1, 0, 0, 1));
        // The two coloured texels sit in opposite corners, so a flipped row or column on the way
        // through PNG would be noticed.
        star.SetPixel(2, 1, engine::Color(0, 0, 1, 1));
        Write("Resources/Sprites/star.png", star.EncodeToPNG());
        Write("Resources/Sprites/broken.png", std::string("not a png"));
        // The length has to be given because the text starts with a zero byte; without it the
        // string would be empty. Two control bytes and the five letters of "intro" make 7.
        Write("movies/intro.mp4", std::string("\x00\x01intro", 7));
        // Mapped paths and places on disk differ by kind. "Assets/Resources/Sprites/star.png" lies
        // in Resources/Sprites under the root, whereas "Assets/StreamingAssets/movies/intro.mp4"
        // lies in movies directly under the root.
        WriteMap(std::string("{\"") + kStarGuid + "\":\"Assets/Resources/Sprites/star.png\",\"" + kIntroGuid +
                 "\":\"Assets/StreamingAssets/movies/intro.mp4\",\"" + kBrokenGuid +
                 "\":\"Assets/Resources/Sprites/broken.png\",\"" + kMissingFileGuid +
                 "\":\"Assets/StreamingAssets/movies/gone.mp4\",\"" + kNowhereGuid + "\":\"Assets/Other/x.png\"}");
        engine::DataFolders::SetReadOnlyDataFolder(root);
        GUIDMapper::Reset();
        runner = std::make_unique<engine::HeadlessRunner>();
    }
    // This undoes SetUp in reverse. The runner goes while the folder still exists, and the files
    // are deleted only after the engine no longer points at them.
    void TearDown() override {
        runner.reset();
        GUIDMapper::Reset();
        engine::DataFolders::Reset();
        fs::remove_all(root);
    }

    // Anything with data() and size() over contiguous bytes will do, which covers both text and
    // encoded images. Binary mode keeps the bytes unchanged. The folder part of the name must
    // exist already, since opening a stream does not create it.
    template <typename Bytes>
    void Write(const std::string& name, const Bytes& bytes) {
        std::ofstream out(root / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void WriteMap(const std::string& text) { Write("guids", text); }

    // Runs frames until done(), giving the loader's worker thread time between frames; false
    // after ten seconds (the reads are tiny, but the machine may be busy).
    bool RunUntil(const std::function<bool()>& done) {
        // A steady clock is used so that a change of the system time can neither cut the wait
        // short nor stretch it.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The condition is checked before the first step, so nothing runs if it already holds.
        // Results are expected from frames, which is why sleeping alone would not do.
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit) return false;
            runner->Step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }

    fs::path root;
    std::unique_ptr<engine::HeadlessRunner> runner;
    // As a member, this takes effect before SetUp and lasts until after TearDown, so the whole
    // test runs under the one setting.
    testsupport::ScopedDevelopmentBuild development{true};
};

// ---- GUID map ----------------------------------------------------------------------------------

TEST_F(AssetLinkTest, MapIsReadOnceOnFirstLookup) {
    engine::ScopedLogCapture log;
    EXPECT_EQ(GUIDMapper::GUIDToAssetPath(kStarGuid), "Assets/Resources/Sprites/star.png");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "GUIDMapper.Parse by : "));
    EXPECT_TRUE(log.Contains(LogLevel::Info, " milliseconds for 5"));
    fs::remove(root / "guids");   // a second lookup does not read the file again
    EXPECT_EQ(GUIDMapper::GUIDToAssetPath(kIntroGuid), "Assets/StreamingAssets/movies/intro.mp4");
    // The file is gone by now. A second read would fail and leave the count at 0, as in the
    // damaged map test, so the 5 below shows that the call kept the loaded map.
    GUIDMapper::RuntimeInitialize();
    EXPECT_EQ(GUIDMapper::Count(), 5);
}

TEST_F(AssetLinkTest, UnknownGuidGivesEmptyPathAndALogEntry) {
    engine::ScopedLogCapture log;
    // An unknown GUID is answered with an empty path and logged as information, not as an error,
    // and it does not throw.
    EXPECT_EQ(GUIDMapper::GUIDToAssetPath("feed"), "");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "GUIDMapper.Log can't find path for Guid : feed"));
}

TEST_F(AssetLinkTest, MissingOrDamagedMapLeavesItEmpty) {
    struct Case {
        std::string text;      // empty: no file at all
        std::string expected;  // the error logged
    };
    // The expected texts are only the start of the message; the loop adds the full path of the map
    // file. A missing file is reported differently from one that is there but can't be used.
    const Case cases[] = {
        {"", "GUIDMapper.Error can't find file : "},
        {"{\"a\" \"b\"}", "GUIDMapper.Error can't read map : "},   // no colon: the reader gives null
        {"[\"a\"]", "GUIDMapper.Error can't read map : "},         // not an object
        {"{\"a\":1}", "GUIDMapper.Error can't read map : "},       // a number where a path belongs
        {"{\"a\":{\"b\":\"c\"}}", "GUIDMapper.Error can't read map : "},
    };
    for (const Case& c : cases) {
        // The map is read only once, so without this reset the later cases would not be read at
        // all. Removing the file as well leaves the first case with none.
        GUIDMapper::Reset();
        fs::remove(root / "guids");
        if (!c.text.empty()) WriteMap(c.text);
        engine::ScopedLogCapture log;
        GUIDMapper::RuntimeInitialize();
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.expected + (root / "guids").string())) << c.text;
        EXPECT_EQ(GUIDMapper::Count(), 0) << c.text;
        // Three of the damaged texts contain the key "a". Looking it up must still give nothing,
        // so no part of a rejected map is kept.
        EXPECT_EQ(GUIDMapper::GUIDToAssetPath("a"), "") << c.text;
        EXPECT_FALSE(AssetLink::FromGuid(kStarGuid).IsAssetExists()) << c.text;
    }
}

TEST_F(AssetLinkTest, MapInsideAPackageAddressIsReadThroughTheLoader) {
    // A data folder given as an address, as inside a phone's application package.
    engine::DataFolders::SetReadOnlyDataFolder("jar:file://" + root.string());
    // No frames are run here, so the lookup itself has to wait for the loader and return with the
    // map filled.
    EXPECT_EQ(GUIDMapper::GUIDToAssetPath(kStarGuid), "Assets/Resources/Sprites/star.png");
}

// ---- Paths -------------------------------------------------------------------------------------

TEST_F(AssetLinkTest, PathPropertiesFollowTheMappedPath) {
    struct Case {
        std::string path, name, resourcePath, streamingFile;
    };
    // A resource path is what follows the Resources folder, without the last extension.
    // "Assets/Game/Resources/ui.v2/icon.png" gives "ui.v2/icon": the dot in the folder name stays
    // and only ".png" goes. Streaming paths keep their extension and are joined to the data
    // folder.
    const Case cases[] = {
        {"Assets/Resources/Sprites/star.png", "star", "Sprites/star", ""},
        {"Assets/StreamingAssets/intro.mp4", "intro", "", "intro.mp4"},
        {"Assets/Game/Resources/ui.v2/icon.png", "icon", "ui.v2/icon", ""},   // any resources folder
        {"Assets/Resources/noextension", "", "", ""},             // no extension: not a resource
        {"Assets/StreamingAssets/MyResources/a.png", "a", "", "MyResources/a.png"},   // whole folder names only
        {"Assets/MyStreamingAssets/a.png", "a", "", ""},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        // Links made from a path don't go through the GUID map, so these cases need no entries
        // there. An empty path is the one that counts as not existing, whether or not a file is on
        // disk.
        const AssetLink link = AssetLink::FromPath(c.path);
        EXPECT_EQ(link.FullPath(), c.path);
        EXPECT_EQ(link.IsAssetExists(), !c.path.empty()) << c.path;
        EXPECT_EQ(link.Name(), c.name) << c.path;
        EXPECT_EQ(link.ResourcePath(), c.resourcePath) << c.path;
        EXPECT_EQ(link.IsResource(), !c.resourcePath.empty()) << c.path;
        EXPECT_EQ(link.StreamingAssetPath(), c.streamingFile.empty() ? "" : (root / c.streamingFile).string()) << c.path;
        EXPECT_EQ(link.IsStreamingAsset(), !c.streamingFile.empty()) << c.path;
    }
}

TEST_F(AssetLinkTest, RawFileAddressCarriesBothPrefixesOnce) {
    const AssetLink link = AssetLink::FromGuid(kIntroGuid);
    const std::string address = link.CachedWWWStreamingAssetPath();
    EXPECT_EQ(address, "jar:file://" + (root / "movies/intro.mp4").string());
    // The first and the last place of the prefix being the same means that it occurs just once. A
    // doubled prefix would give an address that can't be opened.
    EXPECT_EQ(address.find("file://"), address.rfind("file://"));
    EXPECT_EQ(AssetLink::FromGuid(kStarGuid).CachedWWWStreamingAssetPath(), "");
}

TEST_F(AssetLinkTest, PathsAreComputedOnceAndCopiesKeepThem) {
    AssetLink link = AssetLink::FromGuid(kStarGuid);
    EXPECT_EQ(link.ResourcePath(), "Sprites/star");
    // From here on the GUID names the intro film while the path still names the star. Code that
    // wants to point a link elsewhere must set the GUID before any path is read, or use a new
    // link. A copy takes over both halves as they are.
    link.assetGUID = kIntroGuid;   // the cached path stays
    EXPECT_EQ(link.FullPath(), "Assets/Resources/Sprites/star.png");
    const AssetLink copy = link;
    EXPECT_EQ(copy.ResourcePath(), "Sprites/star");
    EXPECT_EQ(copy.assetGUID, kIntroGuid);
}

TEST_F(AssetLinkTest, UnknownGuidLoadsNothingAndAsyncGettersStillAnswer) {
    AssetLink link = AssetLink::FromGuid("unknown");
    EXPECT_FALSE(link.IsAssetExists());
    EXPECT_EQ(link.GetAsset(), nullptr);
    EXPECT_EQ(link.GetInstance(), nullptr);
    EXPECT_EQ(link.GetWWW(), nullptr);
    bool loadCalled = false;
    // A plain load has nothing to report when there is nothing to load, so its callback is
    // dropped. The two getters below answer anyway, with null.
    link.LoadAsync([&] { loadCalled = true; });
    int answers = 0;
    // The comparison adds 1 only for a null answer. The total of 2 after the frames therefore
    // means that both getters answered with nothing.
    link.GetAssetAsync([&](std::shared_ptr<engine::Object> asset) { answers += asset == nullptr; });
    link.GetWWWAsync([&](std::shared_ptr<engine::LoadRequest> request) { answers += request == nullptr; });
    runner->Step(3);
    EXPECT_FALSE(loadCalled);
    EXPECT_EQ(answers, 2);
    EXPECT_FALSE(AssetLink::FromGuid(kNowhereGuid).IsResource());
}

// ---- Resources ---------------------------------------------------------------------------------

// The 3 x 2 test texture with its two coloured texels.
void ExpectStarTexture(const std::shared_ptr<engine::Object>& asset) {
    auto texture = std::dynamic_pointer_cast<engine::Texture2D>(asset);
    // An ASSERT only leaves this helper and not the test that called it, so the caller goes on
    // after a failure here. It also protects the lines below from a null pointer.
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), 3);
    EXPECT_EQ(texture->Height(), 2);
    EXPECT_EQ(texture->GetPixel(0, 0), engine::Color(1, 0, 0, 1));
    EXPECT_EQ(texture->GetPixel(2, 1), engine::Color(0, 0, 1, 1));
}

TEST_F(AssetLinkTest, TextureLoadsSynchronously) {
    AssetLink link = AssetLink::FromGuid(kStarGuid);
    EXPECT_FALSE(link.IsLoaded());
    const std::shared_ptr<engine::Object> asset = link.GetAsset();
    EXPECT_TRUE(link.IsLoaded());
    ExpectStarTexture(asset);
    // The name comes from the file, without its folder and extension.
    EXPECT_EQ(asset->Name(), "star");
    EXPECT_EQ(link.GetAsset(), asset);   // loaded once
    EXPECT_EQ(link.GetWWW(), nullptr);   // a resource has no raw-file request
}

TEST_F(AssetLinkTest, TextureLoadsOverFrames) {
    AssetLink link = AssetLink::FromGuid(kStarGuid);
    std::vector<std::shared_ptr<engine::Object>> answers;
    int loadCallbacks = 0;
    link.LoadAsync([&] { ++loadCallbacks; });
    // This joins the load already started above. Both callbacks hang on the same load, and each
    // must run exactly once.
    link.GetAssetAsync([&](std::shared_ptr<engine::Object> asset) { answers.push_back(asset); });
    EXPECT_TRUE(link.IsLoading());
    EXPECT_FALSE(link.IsLoaded());   // not until a frame has seen the read done
    ASSERT_TRUE(RunUntil([&] { return !answers.empty(); }));
    EXPECT_EQ(loadCallbacks, 1);
    EXPECT_TRUE(link.IsLoaded());
    ASSERT_EQ(answers.size(), 1u);
    ExpectStarTexture(answers[0]);
    EXPECT_EQ(answers[0]->Name(), "star");
    // The same pointer comes back, so asking directly afterwards does not load a second copy.
    EXPECT_EQ(link.GetAsset(), answers[0]);
}

TEST_F(AssetLinkTest, LoadedLinkAnswersGettersAtOnceAndLoadAsyncNever) {
    AssetLink link = AssetLink::FromGuid(kStarGuid);
    link.Load();
    bool loadCalled = false;
    // This callback reports the end of a load, and none is started on a loaded link. Callers that
    // need an answer either way should use GetAssetAsync, which answers here before it returns.
    link.LoadAsync([&] { loadCalled = true; });
    std::shared_ptr<engine::Object> now;
    link.GetAssetAsync([&](std::shared_ptr<engine::Object> asset) { now = asset; });
    EXPECT_EQ(now, link.GetAsset());   // before any frame
    runner->Step(3);
    EXPECT_FALSE(loadCalled);
}

TEST_F(AssetLinkTest, InstancesAreIndependentCopies) {
    AssetLink link = AssetLink::FromGuid(kStarGuid);
    const auto original = std::dynamic_pointer_cast<engine::Texture2D>(link.GetAsset());
    const auto instance = std::dynamic_pointer_cast<engine::Texture2D>(link.GetInstance());
    ASSERT_NE(instance, nullptr);
    EXPECT_NE(instance, original);
    ExpectStarTexture(instance);
    EXPECT_EQ(instance->Name(), "star(Clone)");
    // The copy turns green at the corner while the original stays red, so the two share no pixel
    // storage.
    instance->SetPixel(0, 0, engine::Color(0, 1, 0, 1));
    EXPECT_EQ(original->GetPixel(0, 0), engine::Color(1, 0, 0, 1));

    // A fresh link is needed because the first one is already loaded, and its getter would not
    // show the path over frames.
    AssetLink other = AssetLink::FromGuid(kStarGuid);
    std::shared_ptr<engine::Object> asyncInstance;
    other.GetInstanceAsync([&](std::shared_ptr<engine::Object> asset) { asyncInstance = asset; });
    ASSERT_TRUE(RunUntil([&] { return asyncInstance != nullptr; }));
    ExpectStarTexture(asyncInstance);
    EXPECT_NE(asyncInstance, other.GetAsset());
}

TEST_F(AssetLinkTest, UnloadReleasesAndALoadUnderWayIsStopped) {
    AssetLink link = AssetLink::FromGuid(kStarGuid);
    // Only a weak pointer is kept. The shared pointer returned by GetAsset ends with this
    // statement, so after Unload nothing in the test keeps the texture alive, and expiry shows
    // that no cache does either.
    std::weak_ptr<engine::Object> held = link.GetAsset();
    link.Unload();
    EXPECT_FALSE(link.IsLoaded());
    EXPECT_TRUE(held.expired());   // the link held the only reference

    std::vector<bool> answers;
    link.GetAssetAsync([&](std::shared_ptr<engine::Object> asset) { answers.push_back(asset != nullptr); });
    link.Unload();                 // during the load: callers hear at once, nothing loads later
    // The answer is already there before any frame has run: Unload itself calls the waiting getter
    // with null. The frames that follow must not add a second answer.
    EXPECT_EQ(answers, std::vector<bool>{false});
    runner->Step(5);
    EXPECT_FALSE(link.IsLoaded());
    EXPECT_EQ(answers.size(), 1u);

    // A stopped load does not use the link up. The next request starts again and delivers the
    // texture.
    link.GetAssetAsync([&](std::shared_ptr<engine::Object> asset) { answers.push_back(asset != nullptr); });
    ASSERT_TRUE(RunUntil([&] { return answers.size() == 2; }));
    EXPECT_TRUE(answers[1]);
}

TEST_F(AssetLinkTest, LinkDestroyedDuringALoadIsNeverTouched) {
    // The flag lives outside the block, so a late callback would still have a valid place to write
    // and the test would catch it.
    bool called = false;
    {
        AssetLink link = AssetLink::FromGuid(kStarGuid);
        link.LoadAsync([&] { called = true; });
    }
    // These frames give the abandoned load its chance to finish. By now the link's memory is gone,
    // so any completion step that still used it would be an error.
    runner->Step(10);
    EXPECT_FALSE(called);
}

// The same broken file is reported in two ways. Load throws to its caller, while the load over
// frames logs an error and answers with null. In both cases the link stays unloaded and can be
// asked again.
TEST_F(AssetLinkTest, ResourceThatDoesNotDecode) {
    AssetLink sync = AssetLink::FromGuid(kBrokenGuid);
    EXPECT_THROW(sync.Load(), runtime::FormatError);   // the engine's resource error reaches the caller
    EXPECT_FALSE(sync.IsLoaded());

    engine::ScopedLogCapture log;
    AssetLink async = AssetLink::FromGuid(kBrokenGuid);
    bool answered = false;
    async.GetAssetAsync([&](std::shared_ptr<engine::Object> asset) { answered = asset == nullptr; });
    ASSERT_TRUE(RunUntil([&] { return answered; }));
    EXPECT_FALSE(async.IsLoaded());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "AssetLink can't read the asset "));
}

TEST_F(AssetLinkTest, ResourcesThatCannotLoadAnswerWithNothing) {
    Write("Resources/Sprites/table.csv", std::string("a,b\n"));
    engine::ScopedLogCapture log;
    // The first path has no file behind it; the second has one, but of a kind that is not
    // supported. Both count as resources, because that is decided from the path alone and problems
    // appear only on loading.
    const std::string paths[] = {"Assets/Resources/Sprites/missing.png", "Assets/Resources/Sprites/table.csv"};
    for (const std::string& path : paths) {
        AssetLink now = AssetLink::FromPath(path);
        EXPECT_TRUE(now.IsResource()) << path;
        EXPECT_EQ(now.GetAsset(), nullptr) << path;
        EXPECT_FALSE(now.IsLoaded()) << path;

        // The load over frames gets its own link, so the failed direct load before it can't
        // influence the result.
        AssetLink later = AssetLink::FromPath(path);
        int answers = 0;
        later.GetAssetAsync([&](std::shared_ptr<engine::Object> asset) { answers += asset == nullptr; });
        ASSERT_TRUE(RunUntil([&] { return answers == 1; })) << path;
        EXPECT_FALSE(later.IsLoaded()) << path;
    }
    EXPECT_TRUE(log.Contains(LogLevel::Error, "AssetLink can't load Assets/Resources/Sprites/table.csv : no asset kind for \".csv\""));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "AssetLink can't load resource : Assets/Resources/Sprites/missing.png"));
}

// ---- Raw files ---------------------------------------------------------------------------------

TEST_F(AssetLinkTest, RawFileLoadsAtOnceAndOverFrames) {
    AssetLink link = AssetLink::FromGuid(kIntroGuid);
    const std::shared_ptr<engine::LoadRequest> request = link.GetWWW();
    ASSERT_NE(request, nullptr);
    EXPECT_TRUE(request->Succeeded());
    EXPECT_EQ(request->Text(), std::string("\x00\x01intro", 7));
    // The link is loaded at this point, yet the asset getters give null. Loaded can mean either an
    // asset or a raw request, so callers must check what they get back.
    EXPECT_EQ(link.GetAsset(), nullptr);     // a raw file is no engine asset
    EXPECT_EQ(link.GetInstance(), nullptr);
    // Without this the link would still hold the request, and the getter below could answer at
    // once instead of reading over frames.
    link.Unload();
    EXPECT_FALSE(link.IsLoaded());

    std::shared_ptr<engine::LoadRequest> later;
    link.GetWWWAsync([&](std::shared_ptr<engine::LoadRequest> answer) { later = answer; });
    EXPECT_FALSE(link.IsLoaded());
    ASSERT_TRUE(RunUntil([&] { return later != nullptr; }));
    EXPECT_EQ(later->Bytes().size(), 7u);
    EXPECT_TRUE(link.IsLoaded());
}

TEST_F(AssetLinkTest, MissingRawFileIsLoggedAndLeavesTheLinkUnloaded) {
    engine::ScopedLogCapture log;
    AssetLink link = AssetLink::FromGuid(kMissingFileGuid);
    EXPECT_EQ(link.GetWWW(), nullptr);
    EXPECT_FALSE(link.IsLoaded());
    // A missing raw file is logged as information, whereas a missing resource is logged as an
    // error.
    EXPECT_TRUE(log.Contains(LogLevel::Info, "AssetLink Error WWW :: File not found: "));

    bool answered = false;
    // The flag is set only by a null answer. If a request came back instead, the wait would run
    // out and fail the test.
    link.GetWWWAsync([&](std::shared_ptr<engine::LoadRequest> request) { answered = request == nullptr; });
    ASSERT_TRUE(RunUntil([&] { return answered; }));
    EXPECT_FALSE(link.IsLoaded());
}

TEST_F(AssetLinkTest, RawPathLeavingTheDataFolderIsRefused) {
    // The path starts under the raw-file folder but climbs out of it. With the root at /tmp/x it
    // would end at /etc/passwd, which exists on an ordinary Unix system, so there a null can't be
    // explained by a missing file.
    AssetLink link = AssetLink::FromPath("Assets/StreamingAssets/../../etc/passwd");
    EXPECT_EQ(link.GetWWW(), nullptr);
    EXPECT_FALSE(link.IsLoaded());
}

TEST_F(AssetLinkTest, LinkStoredInASettingsAssetLoadsItsTexture) {
    // The "type" must match the name registered for LinkedArt at the top. The raw text is split in
    // two so that the GUID constant can be put between the quotes.
    Write("Resources/LinkedArt.json", std::string(R"({ "type": "Tests.LinkedArt", "fields": {
        "title": "stars", "icon": { "assetGUID": ")") + kStarGuid + R"(" } } })");
    const std::shared_ptr<LinkedArt> art = engine::Resources::LoadSettings<LinkedArt>("LinkedArt");
    ASSERT_NE(art, nullptr);
    EXPECT_EQ(art->icon.assetGUID, kStarGuid);
    EXPECT_FALSE(art->icon.IsLoaded());   // nothing loads until asked
    ExpectStarTexture(art->icon.GetAsset());
    // Written back, a link is its GUID alone.
    EXPECT_EQ(MiniJSON::Json::Serialize(*art), std::string(R"({"title":"stars","icon":{"assetGUID":")") + kStarGuid + R"("}})");
}

// ---- The shipped map -----------------------------------------------------------------------------

// The first line of a side file of the source tree's assets.
std::string ShippedGuidOf(const std::string& asset) {
    // The side file is named after the whole asset name, as in "star_filled.png.guid". If it can't
    // be opened the result is an empty string, which the length check in the test below catches.
    std::ifstream in(fs::path(SNOWPAINT_SOURCE_DIR) / "assets" / (asset + ".guid"));
    std::string guid;
    std::getline(in, guid);
    return guid;
}

TEST_F(AssetLinkTest, ShippedMapLinksAGameTextureLoadedAtOnceAndOverFrames) {
    // The engine now reads from the source tree, but root still names the temporary folder, so
    // TearDown deletes only that one. The reset comes after the change so that the next lookup
    // reads the shipped map.
    engine::DataFolders::SetReadOnlyDataFolder(fs::path(SNOWPAINT_SOURCE_DIR) / "assets");
    GUIDMapper::Reset();
    const std::string guid = ShippedGuidOf("textures/star_filled.png");
    ASSERT_EQ(guid.size(), 32u);
    EXPECT_EQ(GUIDMapper::GUIDToAssetPath(guid), "Assets/StreamingAssets/textures/star_filled.png");
    EXPECT_EQ(GUIDMapper::GUIDToAssetPath(ShippedGuidOf("Resources/Config.json")), "Assets/Resources/Config.json");
    const engine::Texture2D* expected =   // owned by the engine's asset store
        engine::Texture2D::LoadFromFile((fs::path(SNOWPAINT_SOURCE_DIR) / "assets/textures/star_filled.png").string());

    AssetLink now = AssetLink::FromGuid(guid);
    ASSERT_NE(now.GetWWW(), nullptr);
    // The starting size is only a placeholder: LoadImage has to replace it with the size found in
    // the file, which is compared with a direct load below.
    engine::Texture2D texture(4, 4);
    ASSERT_TRUE(texture.LoadImage(now.GetWWW()->Bytes()));
    EXPECT_EQ(texture.Width(), expected->Width());
    EXPECT_EQ(texture.GetPixels32(), expected->GetPixels32());

    AssetLink later = AssetLink::FromGuid(guid);
    std::shared_ptr<engine::LoadRequest> request;
    later.GetWWWAsync([&](std::shared_ptr<engine::LoadRequest> answer) { request = answer; });
    EXPECT_EQ(request, nullptr);   // not before a frame has seen the read done
    ASSERT_TRUE(RunUntil([&] { return request != nullptr; }));
    EXPECT_EQ(request->Bytes(), now.GetWWW()->Bytes());
}

// ---- Path-built kin and the queue --------------------------------------------------------------

TEST_F(AssetLinkTest, ResourceAndStreamingAssetsLoadOnlyTheirOwnSource) {
    // These two types are built from a path and each takes only its own kind. Given the other
    // kind, they report that it is not theirs and load nothing, even though the file exists.
    AssetResource resource("Assets/Resources/Sprites/star.png");
    EXPECT_EQ(resource.Name(), "star");
    ExpectStarTexture(resource.GetAsset());
    EXPECT_FALSE(AssetResource("Assets/StreamingAssets/movies/intro.mp4").IsStreamingAsset());

    AssetStreaming streaming("Assets/StreamingAssets/movies/intro.mp4");
    EXPECT_NE(streaming.GetWWW(), nullptr);
    AssetStreaming notRaw("Assets/Resources/Sprites/star.png");
    EXPECT_FALSE(notRaw.IsResource());
    EXPECT_EQ(notRaw.GetAsset(), nullptr);
}

TEST_F(AssetLinkTest, QueueIsReadyWhenItsFirstAssetHasLoaded) {
    AssetQueue queue;
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_FALSE(queue.IsReady());
    // The queue and the test share the same link objects, so a load started through these pointers
    // is what the queue sees.
    auto first = std::make_shared<AssetLink>(AssetLink::FromGuid(kStarGuid));
    auto second = std::make_shared<AssetLink>(AssetLink::FromGuid(kIntroGuid));
    queue.Enqueue(first);
    queue.Enqueue(second);
    // The later link is loaded on purpose while the first is not, to show that the queue does not
    // skip ahead to whatever is ready.
    second->Load();
    EXPECT_FALSE(queue.IsReady());   // only the first one counts
    // A null callback is allowed, and progress is watched through the queue instead.
    first->LoadAsync(nullptr);
    ASSERT_TRUE(RunUntil([&] { return queue.IsReady(); }));
    EXPECT_EQ(queue.Count(), 2);
    EXPECT_EQ(queue.Dequeue(), first);
    EXPECT_EQ(queue.Dequeue(), second);
    // Taking from an empty queue gives null and does not throw, so callers can empty it until they
    // get null.
    EXPECT_EQ(queue.Dequeue(), nullptr);
    queue.Enqueue(first);
    queue.Clear();
    EXPECT_EQ(queue.Count(), 0);
    // Copy hands back the very same object and no duplicate, so a change made through the result
    // changes the original link.
    EXPECT_EQ(first->Copy(), first.get());
}

}  // namespace
