// tests/game/ConfigFixture.h - loads a Config asset written by the test
//
// WriteConfig(fields) writes Resources/Config.json with the given JSON "fields" object into a
// temporary read-only data folder and points the resources there; LoadConfig(fields) also runs
// Config::Init(). WithBrushes(members) makes a fields object of the given members plus valid
// brush sizes (their defaults, 0, lie outside their ranges and are refused). The data folders
// are reset afterwards.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/DataFolders.h"
#include "engine/platform/TestFolder.h"
#include "game/Config.h"

namespace gametest {

class ConfigFixture : public ::testing::Test {
protected:
    void SetUp() override { engine::DataFolders::SetReadOnlyDataFolder(assets.Path()); }
    void TearDown() override { engine::DataFolders::Reset(); }

    // A fields object of members ("" or JSON members without braces) and brush sizes 0.05 / 0.06.
    static std::string WithBrushes(const std::string& members) {
        return R"({"drawBrushSize": 0.05, "progressBrushSize": 0.06)" + (members.empty() ? "" : ", " + members) + "}";
    }
    // Writes the asset's file with a fields object.
    void WriteConfig(const std::string& fields) {
        enginetest::WriteFile(assets / "Resources/Config.json",
                              R"({"type": "Snowpaint.Configuration.Config", "fields": )" + fields + "}");
    }
    // Writes the asset and loads it; the loaded Config.
    const Snowpaint::Configuration::Config& LoadConfig(const std::string& fields) {
        WriteConfig(fields);
        Snowpaint::Configuration::Config::Init();
        return *Snowpaint::Configuration::Config::Instance();
    }

    enginetest::TestFolder assets;
};

}  // namespace gametest
