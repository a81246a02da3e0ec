// The games store across processes: a copy of the program killed in the middle of saving leaves
// the previous or the new snapshot whole, and two copies submitting scores at once lose none.
// The children are this test program started again with a filter that runs one GamesChild test
// and variables naming the folder and the player; they use the desktop classes through the
// bridge exactly as the game does.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include "GamesTestSupport.h"
#include "nativeplugin/GamesStore.h"
#include "nativeplugin/SqliteDatabase.h"
#include "support/ChildProcess.h"

namespace {

constexpr const char* kFolderVariable = "SNOWPAINT_GAMES_CHILD_FOLDER";
constexpr int kSubmissionsPerChild = 150;

// The snapshot text of a counter: tens of kilobytes, different for every counter.
std::string SnapshotFor(int counter) {
    std::string text = "{\"counter\":" + std::to_string(counter) + ",\"lines\":\"";
    for (int line = 0; line < 3000 + counter % 500; ++line) text += std::to_string(counter * 13 + line) + " snow ";
    return text + "\"}";
}

// The counter at the start of a snapshot text, -1 when it has none.
int CounterOf(const std::string& text) {
    const std::string prefix = "{\"counter\":";
    if (text.rfind(prefix, 0) != 0) return -1;
    return std::atoi(text.c_str() + prefix.size());
}

// A host of the child's own on the folder the parent named.
class ChildHost {
public:
    explicit ChildHost(const char* folder) : host(std::make_shared<nativeplugin::PluginHost>(folder)), installed(host) {
        engine::DataFolders::SetReadOnlyDataFolder(std::string(SNOWPAINT_SOURCE_DIR) + "/assets");
    }
    std::shared_ptr<nativeplugin::PluginHost> host;
    engine::ScopedJavaHost installed;
};

TEST(GamesChild, SavesInALoop) {
    const char* folder = std::getenv(kFolderVariable);
    if (folder == nullptr) GTEST_SKIP() << "runs only as the child of the crash tests";
    ChildHost child(folder);
    gamestest::GamesClient client;
    client.ConnectSavedGames();
    ASSERT_TRUE(client.SignIn(std::getenv(nativeplugin::GamesService::kPlayerVariable)));
    int counter = std::max(0, CounterOf(client.Load()));
    for (bool first = true;; first = false) {
        ASSERT_TRUE(client.Save(SnapshotFor(++counter)));
        if (first) testsupport::ChildProcess::SignalParent();
    }
}

TEST(GamesChild, SubmitsScores) {
    const char* folder = std::getenv(kFolderVariable);
    if (folder == nullptr) GTEST_SKIP() << "runs only as the child of the crash tests";
    ChildHost child(folder);
    gamestest::GamesClient client;
    ASSERT_TRUE(client.SignIn(std::getenv(nativeplugin::GamesService::kPlayerVariable)));
    testsupport::ChildProcess::SignalParent();
    for (int i = 1; i <= kSubmissionsPerChild; ++i) ASSERT_TRUE(client.Submit(i));
}

TEST(GamesCrashTest, AKillDuringSavesLeavesThePreviousOrTheNewSnapshot) {
    plugintest::TempFolder folder;
    const std::vector<std::string> environment{std::string(kFolderVariable) + "=" + folder.Path().string(),
                                               std::string(nativeplugin::GamesService::kPlayerVariable) + "=Ann"};
    std::mt19937 random(20241225);
    int previous = 0;
    for (int round = 0; round < 10; ++round) {
        testsupport::ChildProcess child("GamesChild.SavesInALoop", environment);
        ASSERT_TRUE(child.WaitForSignal(std::chrono::seconds(30))) << "round " << round;
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 40)(random)));
        child.Kill();
        child.Wait();

        nativeplugin::GamesStore store(folder.Path());
        const std::optional<nativeplugin::GamesStore::Player> player = store.SignedInPlayer("Ann");
        ASSERT_TRUE(player.has_value());
        const std::optional<nativeplugin::GamesStore::Snapshot> last = store.LastSnapshot(player->id);
        ASSERT_TRUE(last.has_value()) << "round " << round;
        const int counter = CounterOf(last->data);
        EXPECT_GT(counter, previous) << "round " << round;
        EXPECT_EQ(last->data, SnapshotFor(counter)) << "torn snapshot in round " << round;
        previous = counter;
    }
}

TEST(GamesCrashTest, TwoCopiesSubmittingAtOnceLoseNothing) {
    plugintest::TempFolder folder;
    const std::string folderEntry = std::string(kFolderVariable) + "=" + folder.Path().string();
    const std::string playerEntry = std::string(nativeplugin::GamesService::kPlayerVariable) + "=";
    testsupport::ChildProcess ann("GamesChild.SubmitsScores", {folderEntry, playerEntry + "Ann"});
    testsupport::ChildProcess bob("GamesChild.SubmitsScores", {folderEntry, playerEntry + "Bob"});
    ASSERT_TRUE(ann.WaitForSignal(std::chrono::seconds(30)));
    ASSERT_TRUE(bob.WaitForSignal(std::chrono::seconds(30)));
    const int annStatus = ann.Wait();
    const int bobStatus = bob.Wait();
    ASSERT_TRUE(WIFEXITED(annStatus) && WEXITSTATUS(annStatus) == 0);
    ASSERT_TRUE(WIFEXITED(bobStatus) && WEXITSTATUS(bobStatus) == 0);

    nativeplugin::GamesStore store(folder.Path());
    nativeplugin::SqliteDatabase raw;
    raw.Open(store.File());
    EXPECT_EQ(raw.QueryText("SELECT COUNT(*) FROM scores"), std::to_string(2 * kSubmissionsPerChild));
    EXPECT_EQ(raw.QueryText("SELECT COUNT(DISTINCT player_id) FROM scores"), "2");
    const auto top = store.Top("total_stars", nativeplugin::GamesStore::Span::AllTime, nativeplugin::GamesService::NowMillis(), 10);
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0].score, kSubmissionsPerChild);
    EXPECT_EQ(top[1].score, kSubmissionsPerChild);
    EXPECT_EQ(top[1].rank, 1);
}

}  // namespace
