// The texture manager: PNG and JPEG loads, the 4 x 4 placeholder for an unreadable file, the
// asynchronous load filled on the main thread, unloading, and an external loader's contract.
#include "framework/device/TextureManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <chrono>
#include <vector>

#include "DeviceTestSupport.h"
#include "engine/core/Ref.h"
#include "engine/graphics/ImageCodec.h"
#include "engine/graphics/Texture2D.h"
#include "engine/platform/TestFolder.h"
#include "framework/device/ZuTextureManager.h"

namespace {

using devicetest::DeviceTest;

// Runs TextureManager against real image files in a temporary folder and against a fake external
// loader. WriteImage produces the files, and FinishLoading steps frames until an asynchronous load
// has ended, because the result is applied on the main thread. For the external loader the test
// plays the native side itself: it sets the answers in advance and later calls the callbacks the
// manager handed over. The last test calls the framework loader's static entry points directly.
class TextureManagerTest : public DeviceTest {
protected:
    // Writes a width x height image file, red in its bottom half and white above; returns its path.
    std::string WriteImage(const std::string& name, int width, int height, bool jpeg) {
        // Every byte starts at 255, which is opaque white. Clearing green and blue below is then
        // enough to make a pixel red.
        std::vector<uint8_t> rgba(static_cast<size_t>(width * height * 4), 255);
        // Rows are stored top first, so the higher indexes are the bottom of the image. A height
        // of 5 starts at row 2 and paints rows 2, 3 and 4.
        for (int y = height / 2; y < height; ++y) {   // the bottom half, wide enough for JPEG's chroma
            for (int x = 0; x < width; ++x) {
                const size_t at = static_cast<size_t>((y * width + x) * 4);
                rgba[at + 1] = 0;
                rgba[at + 2] = 0;
            }
        }
        const std::vector<uint8_t> bytes = jpeg ? engine::ImageCodec::EncodeJpeg(rgba.data(), width, height, 100)
                                                : engine::ImageCodec::EncodePng(rgba.data(), width, height);
        const std::filesystem::path path = folder.Path() / name;
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before its path is returned.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

    // Steps frames until the texture's load is over, giving the reading thread real time.
    bool FinishLoading(const engine::Texture2D* texture) {
        // The bound turns a stuck load into a false result after at least two seconds of sleeping,
        // where an open loop would hang the test run.
        for (int i = 0; i < 2000 && TextureManager::IsLoading(texture); ++i) {
            runner.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return !TextureManager::IsLoading(texture);
    }

    enginetest::TestFolder folder;
};

TEST_F(TextureManagerTest, LoadsPngAndJpegByPathOrAddressWithTheirMarks) {
    const std::string png = WriteImage("a.png", 7, 5, false);
    const std::string jpeg = WriteImage("b.jpg", 16, 8, true);
    // The second entry is the same PNG written as a file address, so it must give the same 7 x 5
    // texture as the plain path.
    for (const std::string& path : {png, "file://" + png, jpeg}) {
        SCOPED_TRACE(path);
        engine::Texture2D* texture = TextureManager::LoadTexture(path, false);
        ASSERT_NE(texture, nullptr);
        const bool isJpeg = path == jpeg;
        EXPECT_EQ(texture->Width(), isJpeg ? 16 : 7);
        EXPECT_EQ(texture->Height(), isJpeg ? 8 : 5);
        // Pixel (0, 0) is the bottom left one and must be red. A load that kept the file's
        // top-first order would give white, with green near 1. The tolerances leave room for JPEG
        // loss.
        EXPECT_NEAR(texture->GetPixel(0, 0).r, 1.0f, 0.05f);
        EXPECT_LT(texture->GetPixel(0, 0).g, 0.1f) << "rows come in bottom first";
        EXPECT_TRUE(texture->NeverSaved());
        EXPECT_TRUE(texture->NeverUnloaded());
        EXPECT_EQ(texture->WrapMode(), engine::TextureWrapMode::Clamp);
    }
    EXPECT_FALSE(devicetest::AnyMessageContains(log, "AssetLink Error WWW :: "));
}

TEST_F(TextureManagerTest, AnUnreadableFileGivesTheFourByFourPlaceholderAndALogLine) {
    const std::filesystem::path damaged = folder.Path() / "damaged.png";
    std::ofstream(damaged) << "not an image";
    // Three kinds of failure: a file that doesn't exist, one whose content can't be decoded, and a
    // web address.
    const std::vector<std::string> paths = {(folder.Path() / "missing.png").string(), damaged.string(),
                                            "http://example.org/x.png"};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        // Cleared for each path, so an error line from an earlier path can't satisfy the check at
        // the end of this pass.
        log.Clear();
        for (bool mipmaps : {false, true}) {
            engine::Texture2D* texture = TextureManager::LoadTexture(path, mipmaps);
            ASSERT_NE(texture, nullptr) << "never nothing";
            EXPECT_EQ(texture->Width(), 4);
            EXPECT_EQ(texture->Height(), 4);
            // The placeholder still honours the caller's choice of mipmaps.
            EXPECT_EQ(texture->HasMipChain(), mipmaps);
            EXPECT_EQ(texture->WrapMode(), engine::TextureWrapMode::Clamp);
        }
        EXPECT_TRUE(devicetest::AnyMessageContains(log, "AssetLink Error WWW :: "));
    }
}

TEST_F(TextureManagerTest, AnAsynchronousLoadReturnsAtOnceAndFillsOnTheMainThread) {
    const std::string png = WriteImage("async.png", 9, 3, false);
    engine::Texture2D* texture = TextureManager::LoadTextureAsync(png, false, 32, 16);
    EXPECT_EQ(texture->Width(), 32) << "the preload size until the bytes arrive";
    EXPECT_TRUE(TextureManager::IsLoading(texture));
    ASSERT_TRUE(FinishLoading(texture));
    EXPECT_EQ(texture->Width(), 9);
    EXPECT_EQ(texture->Height(), 3);

    // A preload size of 0 x 0 gives the 4 x 4 placeholder straight away, and the failed read
    // leaves that size in place.
    engine::Texture2D* missing = TextureManager::LoadTextureAsync((folder.Path() / "none.png").string(), false, 0, 0);
    EXPECT_EQ(missing->Width(), 4);
    ASSERT_TRUE(FinishLoading(missing));
    EXPECT_EQ(missing->Width(), 4);
    EXPECT_TRUE(devicetest::AnyMessageContains(log, "AssetLink Error WWW :: "));
}

TEST_F(TextureManagerTest, UnloadingDuringALoadDropsTheLateBytes) {
    const std::string png = WriteImage("late.png", 5, 5, false);
    engine::Texture2D* texture = TextureManager::LoadTextureAsync(png, false, 2, 2);
    // The raw pointer can't tell whether the texture still exists; the Ref reads as null once it
    // has been destroyed.
    engine::Ref<engine::Texture2D> handle(texture);
    TextureManager::UnloadTexture(texture);
    // The load counts as over as soon as the texture is unloaded, before a frame has run. The
    // frames stepped next give late bytes a chance to arrive, and they must not bring the texture
    // back.
    EXPECT_FALSE(TextureManager::IsLoading(texture));
    runner.Step(5);
    EXPECT_EQ(handle.Get(), nullptr) << "destroyed at the end of the frame";
    TextureManager::UnloadTexture(nullptr);
}

// A loader that records its calls and answers as told.
class FakeLoader : public ITextureLoader {
public:
    std::vector<std::string> calls;
    TextureInfo info;
    // Returned by both load calls, so a test sets it before each load to tell the textures apart.
    NativeTextureHandle handle = 0;
    Callback load, fail;
    void Init(Callback callbackLoad, Callback callbackFail) override {
        calls.push_back("Init");
        // Kept so that the test can finish a load itself, at a moment of its choosing.
        load = callbackLoad;
        fail = callbackFail;
    }
    // The comma operator records the call first and then yields info as the return value.
    TextureInfo GetInfo(const std::string&) override { return calls.push_back("GetInfo"), info; }
    NativeTextureHandle LoadTexture(const std::string&, bool) override { return calls.push_back("LoadTexture"), handle; }
    NativeTextureHandle LoadTextureAsync(const std::string&, bool) override {
        return calls.push_back("LoadTextureAsync"), handle;
    }
    void ReleaseTexture(NativeTextureHandle released) override {
        calls.push_back("ReleaseTexture " + std::to_string(released));
    }
    void Deinit() override { calls.push_back("Deinit"); }
};

TEST_F(TextureManagerTest, AnExternalLoaderIsInitialisedOnceAndAnsweredThroughItsCallbacks) {
    auto loader = std::make_shared<FakeLoader>();
    // Registering null is accepted and doesn't get in the way of the real registration that
    // follows.
    TextureManager::RegisterLoader(nullptr);
    TextureManager::RegisterLoader(loader);
    EXPECT_TRUE(loader->calls.empty()) << "initialised by the next load";

    loader->info = TextureInfo{true, 12, 6};
    loader->handle = 77;
    engine::Texture2D* texture = TextureManager::LoadTexture("any.png", true);
    EXPECT_EQ(texture->Width(), 12);
    EXPECT_EQ(texture->Height(), 6);
    EXPECT_TRUE(texture->HasMipChain());
    EXPECT_TRUE(TextureManager::IsExternalLoaderInUse());

    // An empty info means the texture doesn't exist. The manager then skips LoadTexture, which is
    // why the call list below has a second GetInfo with no load after it.
    loader->info = TextureInfo{};
    EXPECT_EQ(TextureManager::LoadTexture("gone.png", false)->Width(), 4) << "not there: the placeholder";

    loader->handle = 91;
    engine::Texture2D* pending = TextureManager::LoadTextureAsync("later.png", false, 8, 8);
    EXPECT_TRUE(TextureManager::IsLoading(pending));
    // The first number is the handle LoadTextureAsync returned, which finds the pending texture.
    // The second is the finished one, and it is what the later release passes: 92, not 91.
    loader->load(91, 92);
    EXPECT_FALSE(TextureManager::IsLoading(pending));

    TextureManager::UnloadTexture(texture);
    TextureManager::UnloadTexture(pending);
    // The full order is checked: one Init before the first load, no GetInfo for the asynchronous
    // load, and one release for each unloaded texture.
    EXPECT_EQ(loader->calls, (std::vector<std::string>{"Init", "GetInfo", "LoadTexture", "GetInfo", "LoadTextureAsync",
                                                       "ReleaseTexture 77", "ReleaseTexture 92"}));

    auto next = std::make_shared<FakeLoader>();
    TextureManager::RegisterLoader(next);
    EXPECT_EQ(loader->calls.back(), "Deinit") << "the loader in use is deinitialised";
}

TEST_F(TextureManagerTest, TheFrameworkLoaderForwardsNativeAnswersToItsCallbacks) {
    ZuTextureManager::RuntimeInitialize();
    EXPECT_FALSE(TextureManager::IsExternalLoaderInUse()) << "no external loader on this platform";

    ZuTextureManager::ZuTextureLoader loader;
    ZuTextureManager::ZuTextureLoader::OnTextureLoad(1, 2);   // nothing stored: nothing happens
    std::vector<std::string> heard;
    // Each callback records the sum of its two handles, so 1 and 2 give "load 3" while 3 and 4
    // give "fail 7". That shows both values arrived and went to the right callback.
    loader.Init([&](NativeTextureHandle a, NativeTextureHandle b) { heard.push_back("load " + std::to_string(a + b)); },
                [&](NativeTextureHandle a, NativeTextureHandle b) { heard.push_back("fail " + std::to_string(a + b)); });
    ZuTextureManager::ZuTextureLoader::OnTextureLoad(1, 2);
    ZuTextureManager::ZuTextureLoader::OnTextureFail(3, 4);
    EXPECT_EQ(heard, (std::vector<std::string>{"load 3", "fail 7"}));
    // On this platform the loader finds no texture and returns handle 0 for both kinds of load.
    EXPECT_FALSE(loader.GetInfo("x").exist);
    EXPECT_EQ(loader.LoadTexture("x", false), 0);
    EXPECT_EQ(loader.LoadTextureAsync("x", false), 0);
    loader.Deinit();
    // Deinit has to drop the stored callbacks, so this answer goes nowhere and the list keeps its
    // two entries.
    ZuTextureManager::ZuTextureLoader::OnTextureLoad(1, 2);
    EXPECT_EQ(heard.size(), 2u);
}

}  // namespace
