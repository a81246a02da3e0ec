// Tests of runtime::OrderedDictionary: insertion order survives overwrites and removals.
#include "runtime/OrderedDictionary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Dictionary = runtime::OrderedDictionary<std::string, int>;

// Exercises a string-to-int dictionary through adds, overwrites, removals and growth, and checks
// that entries stay in insertion order and remain findable. Each test builds its own dictionary,
// so nothing carries over between tests. Order is read back through Keys, Values, iteration and
// At, while Get, TryGetValue, Find and ContainsKey check lookup, so a change to how positions are
// kept has to satisfy both views.
TEST(OrderedDictionaryTest, KeepsInsertionOrderAcrossOverwriteAndRemoval) {
    Dictionary d;
    d.Add("c", 1);
    d.Add("a", 2);
    d.Add("b", 3);
    d.Set("c", 10);   // overwrite keeps the first position
    // This 20 must not appear in the results, because the entry is removed next and comes back
    // with 30.
    d["a"] = 20;
    EXPECT_TRUE(d.Remove("a"));
    d.Add("a", 30);   // re-added after removal: goes to the end
    d.Set("d", 4);

    // The order runs c,a,b, then c,b after the removal, then c,b,a and finally c,b,a,d.
    EXPECT_EQ(d.Keys(), (std::vector<std::string>{"c", "b", "a", "d"}));
    EXPECT_EQ(d.Values(), (std::vector<int>{10, 3, 30, 4}));
    std::vector<std::string> iterated;
    for (const auto& [key, value] : d) iterated.push_back(key + "=" + std::to_string(value));
    EXPECT_EQ(iterated, (std::vector<std::string>{"c=10", "b=3", "a=30", "d=4"}));

    // Lookups still find every entry after positions moved.
    EXPECT_EQ(d.Get("b"), 3);
    EXPECT_EQ(d.Get("d"), 4);
    EXPECT_EQ(d.Get("a"), 30);
}

TEST(OrderedDictionaryTest, AddOfAnExistingKeyThrowsAndChangesNothing) {
    Dictionary d;
    d.Add("x", 1);
    EXPECT_THROW(d.Add("x", 2), runtime::DuplicateKeyError);
    EXPECT_EQ(d.Count(), 1);
    EXPECT_EQ(d.Get("x"), 1);
}

TEST(OrderedDictionaryTest, MissingKeys) {
    Dictionary d;
    d.Add("x", 1);
    int value = -1;
    EXPECT_FALSE(d.TryGetValue("y", value));
    // A miss leaves the output argument as it was, here -1.
    EXPECT_EQ(value, -1);
    EXPECT_TRUE(d.TryGetValue("x", value));
    EXPECT_EQ(value, 1);
    EXPECT_FALSE(d.ContainsKey("y"));
    EXPECT_FALSE(d.Remove("y"));
    EXPECT_THROW(d.Get("y"), runtime::KeyNotFoundError);
    EXPECT_EQ(d.Find("y"), nullptr);
}

TEST(OrderedDictionaryTest, RemovingEveryOtherEntryKeepsTheRestFindable) {
    Dictionary d;
    for (int i = 0; i < 20; ++i) d.Add("k" + std::to_string(i), i);
    for (int i = 0; i < 20; i += 2) EXPECT_TRUE(d.Remove("k" + std::to_string(i)));
    ASSERT_EQ(d.Count(), 10);
    for (int i = 1; i < 20; i += 2) EXPECT_EQ(d.Get("k" + std::to_string(i)), i);
    // With the even keys gone, k1 moves from position 1 to 0 and k19 from 19 to 9.
    EXPECT_EQ(d.At(0).first, "k1");
    EXPECT_EQ(d.At(9).first, "k19");
}

// Small dictionaries scan, larger ones index: lookups, overwrites and duplicates must behave
// the same on both sides of the switch.
TEST(OrderedDictionaryTest, GrowingPastTheScanLimitKeepsEveryKeyFindable) {
    for (int size = 1; size <= 20; ++size) {
        Dictionary d;
        for (int i = 0; i < size; ++i) d.Add("k" + std::to_string(i), i);
        d.Set("k0", 100);
        // At size 1 this is k0 itself, so the rejected Add must also leave the 100 just set in
        // place.
        EXPECT_THROW(d.Add("k" + std::to_string(size - 1), 0), runtime::DuplicateKeyError) << size;
        ASSERT_EQ(d.Count(), size);
        EXPECT_EQ(d.Get("k0"), 100);
        for (int i = 1; i < size; ++i) EXPECT_EQ(d.Get("k" + std::to_string(i)), i) << size;
        EXPECT_FALSE(d.ContainsKey("missing"));
        EXPECT_EQ(d.At(size - 1).first, "k" + std::to_string(size - 1));
    }
}

}  // namespace
