// Object values in the preferences store: the JSON text kept under the key, the round trip of
// records, lists and dictionaries (also after the store is reopened), null kept as an empty
// entry, and stored texts that do not parse.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "JsonFixtures.h"
#include "engine/platform/PreferencesStore.h"
#include "framework/storage/CustomPlayerPrefs.h"
#include "runtime/Errors.h"
#include "support/PreferencesStoreTest.h"

namespace {

using JsonFixtures::Mood;
using JsonFixtures::Record;
using runtime::Value;

// The store and its temporary folder come from the base fixture. The subclass only gives these
// tests a suite name of their own.
class CustomPlayerPrefsObjectTest : public testsupport::PreferencesStoreTest {};

TEST_F(CustomPlayerPrefsObjectTest, ARecordIsKeptAsItsJsonTextAndReadBack) {
    Record record;
    record.name = "Ann";
    record.count = 12;
    record.mood = Mood::Sleepy;
    record.levels = {3, 4};
    record.labels.Set(7, "seven");
    // The flag saves at once. Without it the record could still be pending in memory when the
    // store is reopened below.
    CustomPlayerPrefs::SetObjectValue("record", record, true);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // It fixes the first two members and leaves the text of the others open.
    EXPECT_EQ(CustomPlayerPrefs::GetString("record").rfind("{\"name\":\"Ann\",\"count\":12,", 0), 0u);

    // Reopening replaces the values in memory with those of the file, so the reads below check
    // what was really saved.
    engine::PreferencesStore::Open(folder.Path());  // from the disk again
    const Record back = CustomPlayerPrefs::GetObjectValue<Record>("record");
    EXPECT_EQ(back.name, "Ann");
    EXPECT_EQ(back.count, 12);
    EXPECT_EQ(back.mood, Mood::Sleepy);
    EXPECT_EQ(back.levels, (std::vector<int>{3, 4}));
    EXPECT_EQ(back.labels.Get(7), "seven");
}

TEST_F(CustomPlayerPrefsObjectTest, CollectionsRoundTrip) {
    CustomPlayerPrefs::SetObjectValue("list", std::vector<int>{1, 2, 3});
    // The stored text is compact, without spaces, and can be read as an ordinary string under the
    // same key.
    EXPECT_EQ(CustomPlayerPrefs::GetString("list"), "[1,2,3]");
    EXPECT_EQ(CustomPlayerPrefs::GetObjectValue<std::vector<int>>("list"), (std::vector<int>{1, 2, 3}));

    runtime::OrderedDictionary<std::string, Value> map;
    map.Set("level", Value(12));
    map.Set("name", Value("Ann"));
    CustomPlayerPrefs::SetObjectValue("map", map);
    // Members appear in the order in which they were set, so level precedes name.
    EXPECT_EQ(CustomPlayerPrefs::GetString("map"), "{\"level\":12,\"name\":\"Ann\"}");
    const auto back = CustomPlayerPrefs::GetObjectValue<runtime::OrderedDictionary<std::string, Value>>("map");
    EXPECT_TRUE(back.Get("level") == Value(12));
    EXPECT_TRUE(back.Get("name") == Value("Ann"));
}

TEST_F(CustomPlayerPrefsObjectTest, NullIsStoredAsAnEmptyEntryAndReadsAsNull) {
    // A real record is stored first, so that null has to overwrite it and not merely leave the key
    // unset.
    CustomPlayerPrefs::SetObjectValue("record", std::make_shared<Record>());
    CustomPlayerPrefs::SetObjectValue("record", std::shared_ptr<Record>());
    EXPECT_TRUE(CustomPlayerPrefs::HasKey("record"));
    // The fallback is not returned, because the key exists and holds an empty text.
    EXPECT_EQ(CustomPlayerPrefs::GetString("record", "default"), "");
    EXPECT_EQ(CustomPlayerPrefs::GetObjectValue<std::shared_ptr<Record>>("record"), nullptr);
    CustomPlayerPrefs::SetObjectValue("value", Value());
    EXPECT_TRUE(CustomPlayerPrefs::GetObjectValue<Value>("value").IsNull());
    CustomPlayerPrefs::SetObjectValue("note", std::optional<std::string>());
    EXPECT_EQ(CustomPlayerPrefs::GetObjectValue<std::optional<std::string>>("note"), std::nullopt);
    // A missing key also reads as null, so only HasKey tells it from a stored null. Reading does
    // not create the key either.
    EXPECT_EQ(CustomPlayerPrefs::GetObjectValue<std::shared_ptr<Record>>("missing"), nullptr);
    EXPECT_FALSE(CustomPlayerPrefs::HasKey("missing"));
}

// Broken JSON reads as null, and a member of the wrong type is skipped while the rest is kept.
// Valid JSON of an unrelated type raises an error, so callers cannot rely on null for all bad
// data.
TEST_F(CustomPlayerPrefsObjectTest, StoredTextThatDoesNotParseGivesWhatTheReaderMakesOfIt) {
    CustomPlayerPrefs::SetString("record", "{\"name\":\"Ann\",\"count\"");     // cut short
    EXPECT_EQ(CustomPlayerPrefs::GetObjectValue<std::shared_ptr<Record>>("record"), nullptr);
    CustomPlayerPrefs::SetString("record", "not json");
    EXPECT_EQ(CustomPlayerPrefs::GetObjectValue<std::shared_ptr<Record>>("record"), nullptr);
    CustomPlayerPrefs::SetString("record", "{\"name\":\"Ann\",\"count\":\"many\"}");  // a field of the wrong type
    const auto partial = CustomPlayerPrefs::GetObjectValue<std::shared_ptr<Record>>("record");
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(partial->name, "Ann");
    // The text "many" cannot become a number, so count stays 0 while name is still filled.
    EXPECT_EQ(partial->count, 0);
    CustomPlayerPrefs::SetString("record", "5");                               // another type altogether
    EXPECT_THROW(CustomPlayerPrefs::GetObjectValue<std::shared_ptr<Record>>("record"), runtime::InvalidCastError);
}

}  // namespace
