// tests/support/PreferencesStoreTest.h - a test fixture with the preferences store in its own folder
//
// The store is opened in a fresh temporary folder and does not save on its own while a test
// runs, so what reaches the disk is only what the test flushes; afterwards it is emptied and
// the normal save delay comes back.
#pragma once

#include <gtest/gtest.h>

#include <chrono>

#include "engine/platform/PreferencesStore.h"
#include "engine/platform/TestFolder.h"

namespace testsupport {

class PreferencesStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PreferencesStore::Open(folder.Path());
        engine::PreferencesStore::SetAutoSaveDelay(std::chrono::hours(1));
    }
    void TearDown() override {
        engine::PreferencesStore::SetAutoSaveDelay(std::chrono::milliseconds(0));
        engine::PreferencesStore::DeleteAll();
        engine::PreferencesStore::Save();
    }

    enginetest::TestFolder folder;  // the store's folder, removed after the test
};

}  // namespace testsupport
