// Loading by address: file:// and jar: resolution, refusals, errors (special files refused
// without blocking), and asynchronous requests completed by the worker and reported on the main
// thread.
#include "engine/platform/FileLoader.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "TestFolder.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/platform/DataFolders.h"

using engine::DataFolders;
using engine::FileLoader;
using enginetest::TestFolder;
using enginetest::WriteFile;

namespace {

// The temporary folder plays the part of the packaged assets that jar: addresses resolve into. The
// main-thread queue is shared by the whole process, so it is emptied on both sides of a test to
// keep one test's handlers from running in another.
class FileLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        DataFolders::SetReadOnlyDataFolder(assets.Path());
        engine::MainThreadQueue::Clear();
    }
    void TearDown() override {
        DataFolders::Reset();
        engine::MainThreadQueue::Clear();
    }
    TestFolder assets;
};

}  // namespace

TEST_F(FileLoaderTest, ReadsFileAndJarAddresses) {
    // The length 9 (3 + 1 + 5) is given because a string built from the bare literal would stop at
    // the zero byte after "map".
    WriteFile(assets / "guids", std::string("map\0bytes", 9));
    WriteFile(assets / "Loader/splash.png", "png");
    const std::string file = (assets / "guids").string();
    // The part of a jar: address before the "!" names a package that does not exist here; only the
    // part after it is looked up, with or without the leading assets/. A jar: address without "!"
    // is read as a plain file path.
    struct Case {
        std::string address;
        std::string text;
    } cases[] = {
        {"file://" + file, std::string("map\0bytes", 9)},
        {"jar:file:///data/app/base.apk!/assets/Loader/splash.png", "png"},
        {"jar:file:///data/app/base.apk!/Loader/splash.png", "png"},
        {"jar:file://" + file, std::string("map\0bytes", 9)},
    };
    for (const Case& c : cases) {
        engine::LoadResult result = FileLoader::Load(c.address);
        EXPECT_TRUE(result.ok) << c.address << ": " << result.error;
        EXPECT_EQ(result.Text(), c.text) << c.address;
    }
}

TEST_F(FileLoaderTest, FailuresHaveAClearErrorText) {
    WriteFile(assets / "inside.txt", "x");
    ASSERT_EQ(::mkfifo((assets / "fifo").c_str(), 0600), 0);  // opening it to read would block
    std::filesystem::create_symlink("/dev/zero", assets / "endless");
    // The path with ".." is refused although inside.txt exists, so the refusal comes from the
    // address and not from a failed lookup. In "!//etc/passwd" the part after "!/" is itself
    // absolute, and joining an absolute path to a folder with std::filesystem would discard the
    // folder. The last three exist but are a folder, a FIFO and a link to an endless device, hence
    // "Cannot read" instead of "File not found".
    struct Case {
        std::string address;
        std::string errorStart;
    } cases[] = {
        {"file://" + (assets / "missing.txt").string(), "File not found: "},
        {"http://example.com/a.txt", "Unsupported address: "},
        {"/plain/path", "Unsupported address: "},
        {"file://relative/path", "Refused path: "},
        {"file://" + (assets / "sub/../inside.txt").string(), "Refused path: "},
        {"jar:file:///base.apk!/assets/../../etc/passwd", "Refused path: "},
        {"jar:file:///base.apk!//etc/passwd", "Refused path: "},
        {"file://" + assets.Path().string(), "Cannot read "},
        {"file://" + (assets / "fifo").string(), "Cannot read "},
        {"file://" + (assets / "endless").string(), "Cannot read "},
    };
    for (const Case& c : cases) {
        engine::LoadResult result = FileLoader::Load(c.address);
        EXPECT_FALSE(result.ok) << c.address;
        EXPECT_TRUE(result.bytes.empty());
        EXPECT_EQ(result.error.rfind(c.errorStart, 0), 0u) << c.address << " -> " << result.error;
    }
}

TEST_F(FileLoaderTest, AsyncRequestCompletesOnTheWorkerAndReportsOnTheMainThread) {
    WriteFile(assets / "data.csv", "a,b\n1,2\n");
    auto good = FileLoader::LoadAsync("jar:file:///x.apk!/assets/data.csv");
    auto bad = FileLoader::LoadAsync("file:///no/such/file");
    // Needs no lock: the handlers that fill it run inside Drain, on this thread.
    std::vector<std::string> reported;
    good->OnCompleted([&](const engine::LoadRequest& request) { reported.push_back("good:" + request.Text()); });
    bad->OnCompleted([&](const engine::LoadRequest& request) { reported.push_back("bad:" + request.Error()); });
    // Wait returns once the result is there but does not run the handlers, which the empty list
    // below proves.
    good->Wait();
    bad->Wait();
    EXPECT_TRUE(good->Succeeded());
    EXPECT_EQ(good->Text(), "a,b\n1,2\n");
    EXPECT_FALSE(bad->Succeeded());
    EXPECT_EQ(bad->Error(), "File not found: /no/such/file");

    EXPECT_TRUE(reported.empty());  // handlers wait for the main thread's next frame
    good.reset();                   // a posted handler keeps its request alive
    engine::MainThreadQueue::Drain();
    EXPECT_EQ(reported, (std::vector<std::string>{"good:a,b\n1,2\n", "bad:File not found: /no/such/file"}));

    // A handler added after completion is still delivered through the queue.
    bad->OnCompleted([&](const engine::LoadRequest&) { reported.push_back("late"); });
    // The count is still 2, so OnCompleted did not call the handler on the spot even though the
    // request had long finished.
    EXPECT_EQ(reported.size(), 2u);
    engine::MainThreadQueue::Drain();
    EXPECT_EQ(reported.back(), "late");
}
