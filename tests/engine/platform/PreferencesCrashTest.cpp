// Killing a process in the middle of saving never leaves a torn store, even with two copies of
// the program saving at once, and a change is on disk right after it is made, so a kill shortly
// after it loses nothing. The children are this very test program, started again with a filter
// that runs only one PreferencesCrashChild test and an environment variable naming the folder,
// so the child uses the store exactly as the game does, from a fresh process.
#include "engine/platform/PreferencesStore.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

#include "TestFolder.h"
#include "engine/platform/PreferencesFile.h"
#include "support/ChildProcess.h"

using engine::PreferenceEntries;
using engine::PreferencesFile;
using engine::PreferencesStore;
using enginetest::ReadFile;
using enginetest::TestFolder;

namespace {

constexpr const char* kChildFolderVariable = "SNOWPAINT_PREFERENCES_CHILD_FOLDER";
constexpr const char* kChildLevelVariable = "SNOWPAINT_PREFERENCES_CHILD_LEVEL";

// The long text that belongs to a counter value: tens of kilobytes with newlines, different for
// every counter, so a file mixing two generations is recognised.
std::string TextFor(int counter) {
    std::string text;
    const int lines = 2000 + counter % 1000;
    for (int line = 0; line < lines; ++line) text += std::to_string(counter * 7 + line) + " snow\n";
    return text;
}

// Starts this program again as a saving child; its output goes to /dev/null.
pid_t StartSavingChild(const std::filesystem::path& folder) {
    static std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=PreferencesCrashChild.SavesInALoop";
    std::string variable = std::string(kChildFolderVariable) + "=" + folder.string();
    std::vector<char*> argv{exe.data(), filter.data(), nullptr};
    std::vector<std::string> environment{variable};
    for (char** entry = environ; *entry != nullptr; ++entry) environment.emplace_back(*entry);
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);

    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    return pid;
}

// The counter of the store on disk, -1 while there is none; fails the test if the file is torn.
int CounterOnDisk(const std::filesystem::path& folder) {
    const std::string bytes = ReadFile(folder / PreferencesStore::kFileName);
    if (bytes.empty()) return -1;
    std::string error;
    std::optional<PreferenceEntries> entries = PreferencesFile::Decode(bytes, error);
    EXPECT_TRUE(entries.has_value()) << "torn store: " << error;
    if (!entries || entries->count("Counter") == 0) return -1;
    return std::get<int32_t>(entries->at("Counter"));
}

// The step whose text this is (its first line starts with step * 7), or -1 for no step's text.
int StepOfText(const std::string& text) {
    const int first = std::atoi(text.c_str());
    if (first % 7 != 0) return -1;
    return text == TextFor(first / 7) ? first / 7 : -1;
}

// Opens the store through the public interface and checks that every entry is whole. Each
// change goes to disk at once and the store has no transactions, so a store may hold the
// counter's new value while the entries the child sets after it still hold an earlier step's:
// one step behind within a run, and one more for each round whose child was killed between
// continuing the counter and setting the rest. Whole means each entry is some step's value.
int CheckConsistentStore(const std::filesystem::path& folder, int rounds) {
    PreferencesStore::Open(folder);
    const int counter = PreferencesStore::GetInt("Counter", -1);
    EXPECT_GE(counter, 0);
    const int textStep = StepOfText(PreferencesStore::GetString("Text"));
    EXPECT_TRUE(textStep >= 0 && textStep <= counter && textStep >= counter - rounds - 1)
        << "counter " << counter << ", text of step " << textStep;
    const float half = PreferencesStore::GetFloat("Half");
    const int halfStep = static_cast<int>(half * 2.0f);
    EXPECT_TRUE(static_cast<float>(halfStep) * 0.5f == half && halfStep <= counter && halfStep >= counter - rounds - 1)
        << "counter " << counter << ", half " << half;
    return counter;
}

// Kills the children at a random moment after they have saved at least once more.
void RunRound(const std::filesystem::path& folder, int copies, std::mt19937& random) {
    const int before = CounterOnDisk(folder);
    std::vector<pid_t> children;
    for (int i = 0; i < copies; ++i) children.push_back(StartSavingChild(folder));
    for (int wait = 0; wait < 2000 && CounterOnDisk(folder) <= before; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 40000)(random)));
    for (pid_t child : children) kill(child, SIGKILL);
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status)) << "the child ended by itself with status " << status;
    }
    EXPECT_GT(CounterOnDisk(folder), before) << "the child never saved";
}

}  // namespace

// The child's body: continue from the stored counter and save every step, until killed.
TEST(PreferencesCrashChild, SavesInALoop) {
    const char* folder = std::getenv(kChildFolderVariable);
    if (folder == nullptr) GTEST_SKIP() << "runs only as the child of the crash tests";
    PreferencesStore::Open(folder);
    for (int counter = PreferencesStore::GetInt("Counter", 0) + 1;; ++counter) {
        PreferencesStore::SetInt("Counter", counter);
        PreferencesStore::SetString("Text", TextFor(counter));
        PreferencesStore::SetFloat("Half", static_cast<float>(counter) * 0.5f);
        PreferencesStore::Save();
    }
}

// The second child's body: one change, as a completed level makes it, then wait to be killed.
TEST(PreferencesCrashChild, CompletesALevelAndWaits) {
    const char* folder = std::getenv(kChildFolderVariable);
    const char* level = std::getenv(kChildLevelVariable);
    if (folder == nullptr || level == nullptr) GTEST_SKIP() << "runs only as the child of the crash tests";
    PreferencesStore::Open(folder);
    PreferencesStore::SetInt("Level", std::atoi(level));  // no Save(): the game does not ask for one
    testsupport::ChildProcess::SignalParent();
    while (true) pause();
}

TEST(PreferencesCrash, ALevelCompletedJustBeforeAKillIsOnDisk) {
    TestFolder folder;
    int level = 40;
    for (int delayMs : {50, 150, 250}) {
        ++level;
        testsupport::ChildProcess child("PreferencesCrashChild.CompletesALevelAndWaits",
                                        {std::string(kChildFolderVariable) + "=" + folder.Path().string(),
                                         std::string(kChildLevelVariable) + "=" + std::to_string(level)});
        ASSERT_TRUE(child.WaitForSignal(std::chrono::seconds(30))) << "the child did not start";
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        child.Kill();
        EXPECT_TRUE(WIFSIGNALED(child.Wait()));
        PreferencesStore::Open(folder.Path());
        EXPECT_EQ(PreferencesStore::GetInt("Level", -1), level) << "killed " << delayMs << " ms after the change";
    }
}

TEST(PreferencesCrash, AKilledSaverLeavesTheOldOrTheNewStoreWhole) {
    TestFolder folder;
    std::mt19937 random(std::random_device{}());
    int last = 0;
    for (int round = 0; round < 20; ++round) {
        RunRound(folder.Path(), 1, random);
        const int counter = CheckConsistentStore(folder.Path(), round + 1);
        EXPECT_GT(counter, last) << "round " << round;
        last = counter;
    }
    // Temporary files of the killed writers are cleaned up when the store is opened.
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
}

TEST(PreferencesCrash, TwoCopiesSavingAtOnceNeverTearTheStore) {
    TestFolder folder;
    std::mt19937 random(std::random_device{}());
    for (int round = 0; round < 8; ++round) {
        RunRound(folder.Path(), 2, random);
        CheckConsistentStore(folder.Path(), 2 * (round + 1));
    }
}
