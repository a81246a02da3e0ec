// A fresh asset folder for each test, holding a copy of fixtures/ (the Gradle template and the
// framework's Gradle settings asset); the log captured with the gate open.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/platform/DataFolders.h"
#include "engine/platform/Log.h"

namespace buildsettingstest {

namespace fs = std::filesystem;

class AssetFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("buildsettings-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
        fs::copy(fs::path(SNOWPAINT_SOURCE_DIR) / "tests/framework/core/buildsettings/fixtures", root,
                 fs::copy_options::recursive);
        engine::DataFolders::SetReadOnlyDataFolder(root);
        wasDevelopmentBuild = engine::Log::IsDevelopmentBuild();
        engine::Log::SetDevelopmentBuild(true);
    }
    void TearDown() override {
        engine::Log::SetDevelopmentBuild(wasDevelopmentBuild);
        engine::DataFolders::Reset();
        fs::permissions(root, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(root);
    }

    // The file's bytes ("" when it cannot be read).
    std::string Read(const fs::path& path) const {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Writes a file below the root, creating its folders.
    void Write(const std::string& relative, const std::string& bytes) const {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative, std::ios::binary) << bytes;
    }
    fs::path Template() const { return root / "Plugins/Android/mainTemplate.gradle"; }

    fs::path root;
    bool wasDevelopmentBuild = true;
    engine::ScopedLogCapture log;
};

}  // namespace buildsettingstest
