// Typed preferences over a real store in a temporary folder: the native entry each kind writes,
// the exact texts of doubles and packed date-times, bool read back as "equals 1", defaults of
// missing keys, culture-dependent number texts, errors of malformed date-times, and which calls
// reach the disk at once.
#include "framework/storage/CustomPlayerPrefs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>

#include "engine/platform/PreferencesFile.h"
#include "engine/platform/PreferencesStore.h"
#include "engine/platform/TestFolder.h"
#include "runtime/Culture.h"
#include "runtime/DateTime.h"
#include "runtime/Errors.h"
#include "runtime/NumberFormat.h"
#include "runtime/ScopedTimeZone.h"
#include "support/PreferencesStoreTest.h"

using engine::PreferenceEntries;
using engine::PreferencesFile;
using engine::PreferencesStore;
using runtime::DateTime;
using runtime::DateTimeKind;

namespace {

// Writes without a flush must not reach the disk while a test looks at it.
class CustomPlayerPrefsTest : public testsupport::PreferencesStoreTest {
protected:

    // The entries in the store's file right now (empty when there is no file yet).
    static PreferenceEntries OnDisk() {
        // The decoder's error text is dropped, and a file that does not decode looks the same as
        // an empty one. Tests that expect no entries must check separately that the file exists if
        // that matters.
        std::string error;
        auto decoded = PreferencesFile::Decode(enginetest::ReadFile(PreferencesStore::FilePath()), error);
        return decoded ? *decoded : PreferenceEntries();
    }
};

// The values differ from the positions and one is negative, so storing an index instead of the
// number would show. Apple is 0, the value a missing key gives when no default is passed.
enum class Fruit { Apple = 0, Pear = 7, Plum = -3 };

// ---- bool ----------------------------------------------------------------------------------------

TEST_F(CustomPlayerPrefsTest, BoolIsTheIntegerOneOrZero) {
    CustomPlayerPrefs::SetBool("on", true);
    CustomPlayerPrefs::SetBool("off", false);
    // The entry is read straight from the store with 99 as the fallback. An entry of another kind
    // would give 99, so this also proves that a bool is written as an integer.
    EXPECT_EQ(PreferencesStore::GetInt("on", 99), 1);
    EXPECT_EQ(PreferencesStore::GetInt("off", 99), 0);
    EXPECT_EQ(CustomPlayerPrefs::GetInt("on"), 1);
    EXPECT_TRUE(CustomPlayerPrefs::GetBool("on"));
    // The default is the opposite of the stored value, so returning it by mistake would be
    // noticed.
    EXPECT_FALSE(CustomPlayerPrefs::GetBool("off", true));
}

// The rule is equality with 1, not the usual "anything but zero": a stored 2 reads as false. Both
// defaults are tried for each number to show that an existing integer entry takes precedence over
// them.
TEST_F(CustomPlayerPrefsTest, BoolReadsTrueExactlyWhenTheIntegerEqualsOne) {
    struct Case { int stored; bool expected; };
    for (Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false},
                   Case{std::numeric_limits<int32_t>::min(), false}}) {
        CustomPlayerPrefs::SetInt("k", c.stored);
        EXPECT_EQ(CustomPlayerPrefs::GetBool("k"), c.expected) << c.stored;
        EXPECT_EQ(CustomPlayerPrefs::GetBool("k", true), c.expected) << c.stored;
        EXPECT_EQ(CustomPlayerPrefs::GetBool("k", false), c.expected) << c.stored;
    }
}

TEST_F(CustomPlayerPrefsTest, MissingKeysGiveTheirDefaults) {
    EXPECT_FALSE(CustomPlayerPrefs::GetBool("none"));
    EXPECT_TRUE(CustomPlayerPrefs::GetBool("none", true));
    EXPECT_EQ(CustomPlayerPrefs::GetInt("none"), 0);
    EXPECT_EQ(CustomPlayerPrefs::GetInt("none", -5), -5);
    EXPECT_EQ(CustomPlayerPrefs::GetFloat("none"), 0.0f);
    EXPECT_EQ(CustomPlayerPrefs::GetFloat("none", 2.5f), 2.5f);
    EXPECT_EQ(CustomPlayerPrefs::GetDouble("none"), 0.0);
    EXPECT_EQ(CustomPlayerPrefs::GetDouble("none", 5.0), 5.0);
    EXPECT_EQ(CustomPlayerPrefs::GetString("none"), "");
    EXPECT_EQ(CustomPlayerPrefs::GetString("none", "fallback"), "fallback");
    EXPECT_EQ(CustomPlayerPrefs::GetEnumValue<Fruit>("none"), Fruit::Apple);
    EXPECT_EQ(CustomPlayerPrefs::GetEnumValue("none", Fruit::Plum), Fruit::Plum);

    DateTime none = CustomPlayerPrefs::GetDateTime("none");
    EXPECT_EQ(none.Ticks(), 0);
    EXPECT_EQ(none.Kind(), DateTimeKind::Unspecified);
    DateTime fallback(2020, 5, 6, DateTimeKind::Utc);
    // The kind needs its own check, because comparing two date-times looks at the ticks and not at
    // the kind.
    EXPECT_EQ(CustomPlayerPrefs::GetDateTime("none", fallback).Kind(), DateTimeKind::Utc);
    EXPECT_EQ(CustomPlayerPrefs::GetDateTime("none", fallback), fallback);
    // The reads above return their defaults without storing them, so the key is still absent.
    EXPECT_FALSE(CustomPlayerPrefs::HasKey("none"));
}

// ---- numbers and strings ---------------------------------------------------------------------------

TEST_F(CustomPlayerPrefsTest, IntFloatStringAndEnumRoundTripThroughTheirNativeEntries) {
    CustomPlayerPrefs::SetInt("i", std::numeric_limits<int32_t>::min());
    // Exact comparison works because the value is kept as a float entry and does not pass through
    // decimal text.
    CustomPlayerPrefs::SetFloat("f", 0.1f);
    CustomPlayerPrefs::SetString("s", "line\nbreak \xC3\xA9");
    CustomPlayerPrefs::SetEnumValue("e", Fruit::Plum);
    EXPECT_EQ(CustomPlayerPrefs::GetInt("i"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(CustomPlayerPrefs::GetFloat("f"), 0.1f);
    EXPECT_EQ(PreferencesStore::GetFloat("f"), 0.1f);
    EXPECT_EQ(CustomPlayerPrefs::GetString("s"), "line\nbreak \xC3\xA9");
    // The enum is written as its underlying number, so renumbering a member changes what existing
    // entries mean.
    EXPECT_EQ(PreferencesStore::GetInt("e"), -3);
    EXPECT_EQ(CustomPlayerPrefs::GetEnumValue<Fruit>("e"), Fruit::Plum);
    CustomPlayerPrefs::SetEnumValue("e", Fruit::Pear);
    EXPECT_EQ(CustomPlayerPrefs::GetEnumValue("e", Fruit::Apple), Fruit::Pear);
}

// Seventeen significant digits are enough to tell any two doubles apart, which is why 0.1 is
// written as 0.10000000000000001 and returns as the same bits.
TEST_F(CustomPlayerPrefsTest, DoubleIsStoredAsSeventeenDigitTextAndReadBackExactly) {
    CustomPlayerPrefs::SetDouble("d", 0.1);
    EXPECT_EQ(PreferencesStore::GetString("d"), "0.10000000000000001");
    EXPECT_EQ(CustomPlayerPrefs::GetDouble("d"), 0.1);

    for (double value : {1.0 / 3.0, -2.5e-300, 1e308, 123456789012345678.0,
                         std::numeric_limits<double>::denorm_min(), -0.0}) {
        CustomPlayerPrefs::SetDouble("d", value);
        // The default of 7.0 is not among the tested values, so a text that failed to parse could
        // not pass unnoticed. Negative zero equals zero in this comparison, and its sign is
        // checked in the next test.
        EXPECT_EQ(CustomPlayerPrefs::GetDouble("d", 7.0), value) << PreferencesStore::GetString("d");
    }
}

TEST_F(CustomPlayerPrefsTest, NegativeZeroKeepsItsSignAndOtherZerosTheirText) {
    CustomPlayerPrefs::SetDouble("d", -0.0);
    EXPECT_EQ(PreferencesStore::GetString("d"), "-0");
    const double back = CustomPlayerPrefs::GetDouble("d", 7.0);
    EXPECT_EQ(back, 0.0);
    // Both zeros compare equal, so only the sign bit shows that the minus survived the trip
    // through text.
    EXPECT_TRUE(std::signbit(back));

    CustomPlayerPrefs::SetDouble("d", 0.0);
    EXPECT_EQ(PreferencesStore::GetString("d"), "0");
    EXPECT_FALSE(std::signbit(CustomPlayerPrefs::GetDouble("d", 7.0)));
    CustomPlayerPrefs::SetDouble("d", -1e-320);  // a negative subnormal is not zero: its usual text
    EXPECT_EQ(PreferencesStore::GetString("d"), runtime::ToString(-1e-320, "G17"));
}

// Surrounding spaces, exponents, a leading plus and group separators are accepted. Empty text,
// letters, a second decimal point and hexadecimal are not, and they give the default instead of an
// error, unlike malformed date-times.
TEST_F(CustomPlayerPrefsTest, DoubleTextsParseGenerallyAndBadTextsGiveTheDefault) {
    struct Case { const char* stored; double expected; };
    for (Case c : {Case{" 2.5 ", 2.5}, Case{"-1e3", -1000.0}, Case{"+4", 4.0}, Case{"1,234.5", 1234.5},
                   Case{"", 5.0}, Case{"abc", 5.0}, Case{"1.2.3", 5.0}, Case{"0x10", 5.0}}) {
        CustomPlayerPrefs::SetString("d", c.stored);
        EXPECT_EQ(CustomPlayerPrefs::GetDouble("d", 5.0), c.expected) << '"' << c.stored << '"';
    }
}

// Writing and reading both use the current culture, so the text is portable only between cultures
// that share their separators. The group separator is changed as well, as a comma could not serve
// for both roles.
TEST_F(CustomPlayerPrefsTest, DoubleTextFollowsTheCurrentNumberFormat) {
    runtime::Culture comma;
    comma.name = "test-comma";
    comma.decimalSeparator = ",";
    comma.groupSeparator = ".";
    runtime::ScopedCulture scope(comma);
    CustomPlayerPrefs::SetDouble("d", 0.5);
    EXPECT_EQ(PreferencesStore::GetString("d"), "0,5");
    EXPECT_EQ(CustomPlayerPrefs::GetDouble("d"), 0.5);
}

// ---- date-times ----------------------------------------------------------------------------------

TEST_F(CustomPlayerPrefsTest, DateTimeIsTheDecimalTextOfItsPackedForm) {
    // With an offset of zero, local time and UTC have the same ticks, so the three texts below
    // differ only by the bits that mark the kind.
    ScopedTimeZone zone("UTC0");
    DateTime utc(2024, 1, 1, 0, 0, 0, DateTimeKind::Utc);
    ASSERT_EQ(utc.Ticks(), 638396640000000000);
    CustomPlayerPrefs::SetDateTime("utc", utc);
    // UTC sets bit 62: 638396640000000000 + 4611686018427387904 = 5250082658427387904.
    EXPECT_EQ(PreferencesStore::GetString("utc"), "5250082658427387904");

    CustomPlayerPrefs::SetDateTime("local", DateTime(2024, 1, 1, 0, 0, 0, DateTimeKind::Local));
    // Local time sets bit 63, the sign bit of a signed 64-bit integer: 638396640000000000 -
    // 9223372036854775808 = -8584975396854775808. The minus belongs to the packed form and does
    // not mean a date before the calendar starts.
    EXPECT_EQ(PreferencesStore::GetString("local"), "-8584975396854775808");

    CustomPlayerPrefs::SetDateTime("plain", DateTime(2024, 1, 1));
    // An unspecified kind sets neither bit, so the text is the plain tick count.
    EXPECT_EQ(PreferencesStore::GetString("plain"), "638396640000000000");

    for (const char* key : {"utc", "local", "plain"}) {
        DateTime back = CustomPlayerPrefs::GetDateTime(key);
        EXPECT_EQ(back.Ticks(), 638396640000000000) << key;
    }
    EXPECT_EQ(CustomPlayerPrefs::GetDateTime("utc").Kind(), DateTimeKind::Utc);
    EXPECT_EQ(CustomPlayerPrefs::GetDateTime("local").Kind(), DateTimeKind::Local);
    EXPECT_EQ(CustomPlayerPrefs::GetDateTime("plain").Kind(), DateTimeKind::Unspecified);
}

TEST_F(CustomPlayerPrefsTest, StoredLocalTimeFollowsALaterChangeOfTimeZone) {
    {
        // The inner block ends this zone before the next one is set, so the value is written under
        // one offset and read under another.
        ScopedTimeZone zone("EAST-2");  // two hours ahead of UTC
        CustomPlayerPrefs::SetDateTime("t", DateTime(2024, 6, 1, 12, 0, 0, DateTimeKind::Local));
        // Packed as the UTC instant, 10:00, with bit 63 set.
        int64_t utcTicks = DateTime(2024, 6, 1, 10, 0, 0).Ticks();
        // The bit is set on an unsigned value and then cast back, because shifting a signed 1 into
        // the sign position is best avoided. The result prints as a negative number.
        EXPECT_EQ(PreferencesStore::GetString("t"),
                  std::to_string(static_cast<int64_t>(static_cast<uint64_t>(utcTicks) | (uint64_t(1) << 63))));
    }
    ScopedTimeZone zone("WEST5");  // five hours behind UTC
    DateTime back = CustomPlayerPrefs::GetDateTime("t");
    EXPECT_EQ(back.Kind(), DateTimeKind::Local);
    // 12:00 at two hours ahead is 10:00 UTC, which is 05:00 at five hours behind. The instant is
    // kept and the clock time moves.
    EXPECT_EQ(back, DateTime(2024, 6, 1, 5, 0, 0));
}

TEST_F(CustomPlayerPrefsTest, DateTimeExtremesRoundTrip) {
    ScopedTimeZone zone("UTC0");
    // The largest tick count, 3155378975999999999, is below 2 to the power of 62, so the kind bits
    // do not overlap the ticks even at the end of the calendar. The UTC maximum tests exactly that
    // border.
    for (DateTime value : {DateTime::MinValue, DateTime::MaxValue,
                           DateTime::SpecifyKind(DateTime::MaxValue, DateTimeKind::Utc)}) {
        CustomPlayerPrefs::SetDateTime("t", value);
        DateTime back = CustomPlayerPrefs::GetDateTime("t");
        EXPECT_EQ(back.Ticks(), value.Ticks());
        EXPECT_EQ(back.Kind(), value.Kind());
    }
}

// The error tells how far reading got. Text that is not a whole number is a Format error, twenty
// digits exceed 64 bits and overflow, and a number that parses but lies beyond the last date is an
// Argument error.
TEST_F(CustomPlayerPrefsTest, MalformedDateTimeTextsRaiseTheirErrorKind) {
    struct Case { const char* stored; runtime::ErrorKind kind; };
    for (Case c : {Case{"abc", runtime::ErrorKind::Format},
                   Case{"0.10000000000000001", runtime::ErrorKind::Format},  // written by SetDouble
                   Case{"99999999999999999999", runtime::ErrorKind::Overflow},
                   Case{"3155378976000000000", runtime::ErrorKind::Argument}}) {  // one tick past the calendar
        CustomPlayerPrefs::SetString("t", c.stored);
        try {
            CustomPlayerPrefs::GetDateTime("t");
            // Without this line a call that does not throw would let the case pass.
            ADD_FAILURE() << "no error for " << c.stored;
        } catch (const runtime::Error& error) {
            EXPECT_EQ(error.Kind(), c.kind) << c.stored << ": " << error.what();
        }
    }
    // An empty text is "nothing stored", not an error.
    CustomPlayerPrefs::SetString("t", "");
    EXPECT_EQ(CustomPlayerPrefs::GetDateTime("t"), DateTime::MinValue);
}

// ---- key space and saving --------------------------------------------------------------------------

TEST_F(CustomPlayerPrefsTest, AllKindsShareOneKeySpace) {
    CustomPlayerPrefs::SetInt("k", 4);
    CustomPlayerPrefs::SetDouble("k", 0.25);  // replaces the integer entry
    // The key now holds text, and an integer read of a text entry gives the default rather than
    // converting 0.25.
    EXPECT_EQ(CustomPlayerPrefs::GetInt("k", -1), -1);
    EXPECT_EQ(CustomPlayerPrefs::GetString("k"), "0.25");
    EXPECT_TRUE(CustomPlayerPrefs::HasKey("k"));
    CustomPlayerPrefs::SetString("", "empty key is passed on");
    EXPECT_EQ(CustomPlayerPrefs::GetString(""), "empty key is passed on");
}

TEST_F(CustomPlayerPrefsTest, OnlyTheFlushFlagWritesTheStoreAtOnce) {
    CustomPlayerPrefs::SetInt("Level", 3);
    EXPECT_EQ(CustomPlayerPrefs::GetInt("Level"), 3);  // visible before any save
    // GetInt above answers from memory, while OnDisk decodes the file, so the two can disagree
    // until something saves.
    EXPECT_EQ(OnDisk().count("Level"), 0u);

    CustomPlayerPrefs::SetBool("b", true, true);
    PreferenceEntries disk = OnDisk();
    ASSERT_EQ(disk.count("b"), 1u);
    EXPECT_EQ(std::get<int32_t>(disk.at("b")), 1);
    // A flush saves the whole store and not just its own key, so Level reaches the disk along with
    // b.
    EXPECT_EQ(std::get<int32_t>(disk.at("Level")), 3);  // the save takes pending changes too

    CustomPlayerPrefs::SetDouble("d", 0.1, true);
    CustomPlayerPrefs::SetDateTime("t", DateTime(2024, 1, 1, 0, 0, 0, DateTimeKind::Utc), true);
    CustomPlayerPrefs::SetFloat("f", 1.5f, true);
    CustomPlayerPrefs::SetString("s", "x", true);
    disk = OnDisk();
    EXPECT_EQ(std::get<std::string>(disk.at("d")), "0.10000000000000001");
    EXPECT_EQ(std::get<std::string>(disk.at("t")), "5250082658427387904");
    EXPECT_EQ(std::get<float>(disk.at("f")), 1.5f);
    EXPECT_EQ(std::get<std::string>(disk.at("s")), "x");
}

// The missing key is used to expose the save: nothing is deleted, yet the pending integer reaches
// the file. Callers should expect a disk write, including earlier unsaved changes, from each
// deletion.
TEST_F(CustomPlayerPrefsTest, DeletingAlwaysSavesEvenAMissingKey) {
    CustomPlayerPrefs::SetInt("pending", 8);
    CustomPlayerPrefs::DeleteKey("missing");
    EXPECT_EQ(OnDisk().count("pending"), 1u);

    CustomPlayerPrefs::DeleteKey("pending");
    EXPECT_FALSE(CustomPlayerPrefs::HasKey("pending"));
    EXPECT_EQ(OnDisk().count("pending"), 0u);

    CustomPlayerPrefs::SetInt("a", 1);
    CustomPlayerPrefs::SetString("b", "2", true);
    // Confirms that both entries are on disk, so the empty result after DeleteAll cannot come from
    // a file that never held them.
    ASSERT_EQ(OnDisk().size(), 2u);
    CustomPlayerPrefs::DeleteAll();
    EXPECT_FALSE(CustomPlayerPrefs::HasKey("a"));
    EXPECT_TRUE(OnDisk().empty());
    // OnDisk also returns nothing when there is no file, so this check shows that DeleteAll writes
    // an empty store and does not remove the file.
    EXPECT_TRUE(std::filesystem::exists(PreferencesStore::FilePath()));
}

TEST_F(CustomPlayerPrefsTest, SaveWritesPendingChanges) {
    // Negative zero is used because its sign would be lost if the float were treated as a plain 0
    // on the way to the disk.
    CustomPlayerPrefs::SetFloat("f", -0.0f);
    EXPECT_TRUE(CustomPlayerPrefs::Save());
    PreferenceEntries disk = OnDisk();
    ASSERT_EQ(disk.count("f"), 1u);
    EXPECT_TRUE(std::signbit(std::get<float>(disk.at("f"))));
}

}  // namespace
