// The analytics facade against the desktop plugin host: consent, start and an event land as
// lines of the analytics log in the player's data folder, and the dev key lands nowhere.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "AnalyticsTestSupport.h"
#include "engine/java/JavaBridge.h"
#include "engine/platform/TestFolder.h"
#include "framework/device/ZuAppsflyerEvents.h"
#include "framework/device/ZuAppsflyerManager.h"
#include "nativeplugin/PluginHost.h"

namespace {

using analyticstest::ScopedEnvironment;

// Runs the analytics facade against a real plugin host that writes into a temporary folder, then
// judges only what is left on disk. The host lives in an inner block, so its files are read after
// it has gone idle and been released. The helpers load a file, cut it into lines and match by
// substring, so no JSON is parsed. A last walk over the folder looks for the key in each regular
// file.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Text after the last newline counts as a line, but a closing newline adds no empty one: "a\nb"
// and "a\nb\n" both give a and b, and empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

bool Has(const std::string& line, const std::string& part) { return line.find(part) != std::string::npos; }

TEST(AnalyticsPluginHostTest, ConsentStartAndEventAreLoggedWithoutTheKey) {
    const std::string key = "DevKey-Integration-7c41e9";
    ScopedEnvironment supplied(ZuAppsflyerSettings::DEV_KEY_VARIABLE, key);
    engine::DataFolders::SetReadOnlyDataFolder(std::string(SNOWPAINT_SOURCE_DIR) + "/assets");
    ZuAppsflyerManager::ForgetConsentForTesting();
    enginetest::TestFolder data;
    {
        auto pluginHost = std::make_shared<nativeplugin::PluginHost>(data.Path());
        engine::ScopedJavaHost installed(pluginHost);

        // The order of these calls is the order of the lines checked below: consent, init, event.
        ZuAppsflyerManager::SetUserConsent(true);
        ZuAppsflyerManager::Initialize();
        runtime::OrderedDictionary<std::string, std::string> parameters;
        parameters.Add(ZuAppsflyerEvents::LEVEL, "3");
        parameters.Add(ZuAppsflyerEvents::SCORE, "95");
        ZuAppsflyerManager::LogRichEvent(ZuAppsflyerEvents::LEVEL_ACHIEVED, parameters);
        EXPECT_FALSE(ZuAppsflyerManager::ZuAppsFlyerGetAppsFlyerUID().empty());
        pluginHost->WaitIdle();
    }
    ZuAppsflyerManager::ForgetConsentForTesting();
    engine::DataFolders::Reset();

    const std::vector<std::string> lines = Lines(ReadAll(data.Path() / "analytics.jsonl"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(Has(lines[0], "\"type\":\"consent\"") && Has(lines[0], "\"granted\":true")) << lines[0];
    EXPECT_TRUE(Has(lines[1], "\"type\":\"init\"") && Has(lines[1], "\"devKeyGiven\":true")) << lines[1];
    EXPECT_TRUE(Has(lines[2], "\"type\":\"event\"")) << lines[2];
    EXPECT_TRUE(Has(lines[2], "\"consented\":true,\"initialised\":true")) << lines[2];
    EXPECT_TRUE(Has(lines[2], "\"name\":\"af_level_achieved\"")) << lines[2];
    EXPECT_TRUE(Has(lines[2], "\"params\":{\"af_level\":\"3\",\"af_score\":\"95\"}")) << lines[2];

    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data.Path())) {
        if (!entry.is_regular_file()) continue;
        ++files;
        const std::string contents = ReadAll(entry.path());
        EXPECT_FALSE(Has(contents, key)) << entry.path();
        // The tail is searched for as well, so a key written without its first part would still be
        // found.
        EXPECT_FALSE(Has(contents, "Integration-7c41e9")) << entry.path();
    }
    EXPECT_GE(files, 1);
}

}  // namespace
