// Path strings: joins, prefixes, last components and extensions, separator clean-up, shell
// quoting; the pattern search over a small folder tree made for each test.
#include "framework/storage/PathUtils.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/DataFolders.h"
#include "engine/platform/Log.h"
#include "runtime/Errors.h"

namespace {

namespace fs = std::filesystem;
using Type = PathUtils::PathPatternType;

// One row for a function that turns one string into another. Three tables below share it, and
// their loops print the input on a mismatch, so a failing row can be told from its neighbours.
struct StringCase {
    std::string input;
    std::string expected;
};

TEST(PathUtilsTest, AppendPathComponentFollowsTheCombineRule) {
    struct Case {
        std::string base, component, expected;
    };
    // The two empty rows pin opposite edges. An empty base adds no leading slash, so the result
    // stays relative, while an empty component still gets the slash, so "a" and "" give "a/".
    const Case cases[] = {
        {"a/b", "c.txt", "a/b/c.txt"},
        {"a/b/", "c.txt", "a/b/c.txt"},   // no doubled separator
        {"", "c.txt", "c.txt"},
        {"a/b", "/abs/c", "/abs/c"},      // a rooted component wins
        {"a\\b", "c", "a\\b/c"},          // a backslash is no separator on this platform
        {"a", "", "a/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PathUtils::AppendPathComponent(c.base, c.component), c.expected) << c.base << " + " << c.component;
}

TEST(PathUtilsTest, PrefixesAreAddedOnce) {
    EXPECT_EQ(PathUtils::AppendWwwFilePrefix("/data/x"), "file:///data/x");
    EXPECT_EQ(PathUtils::AppendWwwFilePrefix(PathUtils::AppendWwwFilePrefix("/data/x")), "file:///data/x");
    EXPECT_EQ(PathUtils::AppendWwwFilePrefix("jar:file:///a.apk!/x"), "jar:file:///a.apk!/x");  // anywhere counts
    EXPECT_EQ(PathUtils::AppendWwwJarPrefix("file:///a.apk!/x"), "jar:file:///a.apk!/x");
    EXPECT_EQ(PathUtils::AppendWwwJarPrefix("jar:file:///a.apk!/x"), "jar:file:///a.apk!/x");
}

TEST(PathUtilsTest, RemoveLastPathComponent) {
    // The cut falls at the last slash and takes that slash with it. "a//b" is cut at the second
    // slash and keeps the first, giving "a/", so doubled separators are not merged here. With no
    // slash, or with one at the very start and no other, nothing is left and the result is empty.
    const StringCase cases[] = {
        {"a/b/c", "a/b"}, {"a/b/", "a"}, {"/a", ""}, {"a", ""}, {"", ""}, {"/", ""},
        {"ab", ""}, {"a/", ""}, {"/a/b", "/a"}, {"a//b", "a/"},
    };
    for (const StringCase& c : cases) EXPECT_EQ(PathUtils::RemoveLastPathComponent(c.input), c.expected) << c.input;
}

TEST(PathUtilsTest, RemovePathExtension) {
    // A name without an extension comes back empty, not unchanged: "name" and "name." both give
    // "". Callers therefore can't pass a bare name and expect it back. The last row holds a
    // two-byte UTF-8 letter, which has to come through whole.
    const StringCase cases[] = {
        {"name.png", "name"}, {"a.b.c", "a.b"}, {"name", ""}, {".png", ""}, {"name.", ""},
        {"dir.v2/file.txt", "dir.v2/file"}, {"dir.v2/file", "dir"},  // only full stops count
        {"sn\xC3\xB6.png", "sn\xC3\xB6"},
    };
    for (const StringCase& c : cases) EXPECT_EQ(PathUtils::RemovePathExtension(c.input), c.expected) << c.input;
}

TEST(PathUtilsTest, ValidatePathSeparatorsDropsEmptyPiecesAndUsesTheSolidus) {
    const StringCase cases[] = {
        {"\\a//b\\\\c\\", "a/b/c"}, {"/data/x", "data/x"}, {"a\\b", "a/b"}, {"", ""}, {"//\\", ""}, {"abc", "abc"},
    };
    for (const StringCase& c : cases) EXPECT_EQ(PathUtils::ValidatePathSeparators(c.input), c.expected) << c.input;
}

TEST(PathUtilsTest, ShellStringKeepsAPathOneLiteralWord) {
    // The space needs no escape of its own, because the added double quotes already hold the word
    // together.
    EXPECT_EQ(PathUtils::ShellString("/tmp/my file"), "\"/tmp/my file\"");
    // Characters a shell acts on inside double quotes are escaped.
    EXPECT_EQ(PathUtils::ShellString("a\"b$HOME`id`\\c"), "\"a\\\"b\\$HOME\\`id\\`\\\\c\"");
}

TEST(PathUtilsTest, DataFolderFilesCarryTheExtensionAsked) {
    // The folder is set through a static call and so outlasts this test unless it is reset. The
    // checks compare path strings, and the test creates nothing under /content.
    engine::DataFolders::SetReadOnlyDataFolder("/content");
    EXPECT_EQ(PathUtils::GetDataRoot(), "/content");
    EXPECT_EQ(PathUtils::GetStreamingAssetsFile("Tables/levels"), "/content/Tables/levels");
    EXPECT_EQ(PathUtils::GetStreamingAssetsFile("Tables/levels", "json"), "/content/Tables/levels.json");
    EXPECT_EQ(PathUtils::GetStreamingAssetsCsv("levels"), "/content/levels.csv");
    EXPECT_EQ(PathUtils::GetStreamingAssetsPng("Textures/Loader/a"), "/content/Textures/Loader/a.png");
    EXPECT_EQ(PathUtils::GetStreamingAssetsCaf("beep"), "/content/beep.caf");
    // A failed EXPECT doesn't end the test, so this reset is still reached after a mismatch and
    // later tests don't inherit "/content".
    engine::DataFolders::Reset();
}

TEST(PathUtilsTest, NameMatchingPatterns) {
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
    // In the backtrack row the star first takes nothing: "ab" fits, then "c" meets "d". The star
    // has to grow to "abc" before "abd" fits the rest. An empty pattern doesn't match the name
    // "x", while a lone star matches even the empty name.
    const Case cases[] = {
        {"mainTemplate.gradle", "mainTemplate.gradle", true},
        {"mainTemplate.gradle", "maintemplate.gradle", false},  // case counts
        {"mainTemplate.gradle", "*.gradle", true},
        {"mainTemplate.gradle.bak", "*.gradle", false},
        {"a.txt", "?.txt", true},
        {"ab.txt", "?.txt", false},
        {"abcabd", "*abd", true},   // needs a backtrack
        {"", "*", true},
        {"x", "", false},
        {"levels", "l*e*s", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PathUtils::IsNameMatchingPattern(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
}

TEST(PathUtilsTest, DirectoryPatternComparesNamesFromTheInnermostOutwards) {
    EXPECT_TRUE(PathUtils::IsDirectoryInDirectoriesPattern("/p/X/Plugins/Android", "Plugins/Android"));
    EXPECT_TRUE(PathUtils::IsDirectoryInDirectoriesPattern("/p/X/Plugins/Android/", "Plugins/Android"));
    EXPECT_FALSE(PathUtils::IsDirectoryInDirectoriesPattern("/p/X/Plugins/Android", "plugins/Android"));
    // The last name of the pattern is held against the innermost folder, here "Plugins" against
    // "Android". A match further up the path doesn't count.
    EXPECT_FALSE(PathUtils::IsDirectoryInDirectoriesPattern("/p/X/Plugins/Android", "Plugins"));
    EXPECT_TRUE(PathUtils::IsDirectoryInDirectoriesPattern("/p/X/Plugins/Android", "X/Plugins/Android"));
    EXPECT_FALSE(PathUtils::IsDirectoryInDirectoriesPattern("/Plugins/Android", "p/Plugins/Android"));  // chain ends first
    // The ".." is resolved before names are compared, so the chain reads p, X, Android and
    // "Plugins" is gone from it.
    EXPECT_TRUE(PathUtils::IsDirectoryInDirectoriesPattern("/p/X/Plugins/../Android", "X/Android"));
    // With no names to compare nothing can fail, so an empty pattern accepts a directory whatever
    // its name.
    EXPECT_TRUE(PathUtils::IsDirectoryInDirectoriesPattern("/anything", ""));
}

// A data folder of its own for each test, with a few files in it.
class PathUtilsSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel runs apart, and the test name keeps the tests of one run
        // apart.
        root = fs::temp_directory_path() /
               ("pathutils-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted run with the same id and name may have left, since stray files
        // would add matches. A folder that doesn't exist is no error here.
        fs::remove_all(root);
        fs::create_directories(root);
        // FindPathByPattern searches below the read-only data folder, so it has to point at the
        // new tree before a test searches.
        engine::DataFolders::SetReadOnlyDataFolder(root);
        // Read before it is overwritten, so that TearDown can put the old value back.
        wasDevelopmentBuild = engine::Log::IsDevelopmentBuild();
        engine::Log::SetDevelopmentBuild(true);
    }
    // Runs after failed checks too, so neither the settings nor the folder leak into the next
    // test. remove_all deletes a symbolic link itself and doesn't follow it, which matters for the
    // test that links back to the root.
    void TearDown() override {
        engine::Log::SetDevelopmentBuild(wasDevelopmentBuild);
        engine::DataFolders::Reset();
        fs::remove_all(root);
    }
    // Creates a file (and its folders) below the root.
    void Touch(const std::string& relative) {
        // For a name without folders the parent is the root itself, and create_directories accepts
        // a folder that already exists.
        fs::create_directories((root / relative).parent_path());
        // The temporary stream closes at the end of this statement, so the file is complete on
        // disk before a search starts.
        std::ofstream(root / relative) << "x";
    }
    // Searches return full paths, so expected values are built from the same root.
    std::string At(const std::string& relative) const { return (root / relative).string(); }

    fs::path root;
    bool wasDevelopmentBuild = true;
    // As a member it exists before SetUp and until after TearDown. Each test gets its own fixture
    // object, so entries of one test don't show up in another.
    engine::ScopedLogCapture log;
};

TEST_F(PathUtilsSearchTest, FindsAFileAtAnyDepthByItsFolderChain) {
    Touch("mainTemplate.gradle");                               // no folder chain: not selected
    Touch("Other/Android/mainTemplate.gradle");                 // wrong chain
    Touch("Vendor/Deep/Plugins/Android/mainTemplate.gradle");
    EXPECT_EQ(PathUtils::FindPathByPattern("Plugins/Android/mainTemplate.gradle", Type::File),
              At("Vendor/Deep/Plugins/Android/mainTemplate.gradle"));
    // Odd separators in the pattern are cleaned up first.
    EXPECT_EQ(PathUtils::FindPathByPattern("\\Plugins\\Android//mainTemplate.gradle/", Type::File),
              At("Vendor/Deep/Plugins/Android/mainTemplate.gradle"));
    // A second match would log a warning, as the test with several matches shows. The empty log
    // therefore confirms that neither decoy file was selected.
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(PathUtilsSearchTest, AFilePatternWithoutFolderMatchesEverywhereAndWildcardsWork) {
    Touch("Tables/levels.csv");
    EXPECT_EQ(PathUtils::FindPathByPattern("levels.csv", Type::File), At("Tables/levels.csv"));
    // The part before the last separator works as the folder chain, and the last part as the name
    // pattern with its wildcards.
    EXPECT_EQ(PathUtils::FindPathByPattern("Tables/*.csv", Type::File), At("Tables/levels.csv"));
    EXPECT_EQ(PathUtils::FindPathByPattern("Tables/*.png", Type::File), "");
    EXPECT_EQ(PathUtils::FindPathByPattern("Tables", Type::File), "");  // a folder is no file
}

TEST_F(PathUtilsSearchTest, FindsAFolderByItsChain) {
    Touch("A/Plugins/Android/x.txt");
    Touch("B/Plugins/iOS/y.txt");
    EXPECT_EQ(PathUtils::FindPathByPattern("Plugins/Android", Type::Directory), At("A/Plugins/Android"));
    EXPECT_EQ(PathUtils::FindPathByPattern("B/Plugins", Type::Directory), At("B/Plugins"));
    EXPECT_EQ(PathUtils::FindPathByPattern("Plugins/Android/x.txt", Type::Directory), "");  // a file is no folder
    EXPECT_EQ(PathUtils::FindPathByPattern("C/Plugins", Type::Directory), "");
}

TEST_F(PathUtilsSearchTest, SeveralMatchesGiveTheFirstInNameOrderWithAWarning) {
    // "b" is created before "a", so a search that returned files in order of creation would give
    // the wrong one.
    Touch("b/Plugins/Android/mainTemplate.gradle");
    Touch("a/Plugins/Android/mainTemplate.gradle");
    EXPECT_EQ(PathUtils::FindPathByPattern("Android/mainTemplate.gradle", Type::File),
              At("a/Plugins/Android/mainTemplate.gradle"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "Found multiple paths with pattern: Android/mainTemplate.gradle. "
                             "It may leads to inconsistent results!"));
}

TEST_F(PathUtilsSearchTest, EmptyPatternsAndUnknownTypesGiveNothing) {
    Touch("a.txt");
    EXPECT_EQ(PathUtils::FindPathByPattern("", Type::File), "");
    // Separator clean-up leaves nothing of this pattern, so it ends like the empty one, without a
    // warning.
    EXPECT_EQ(PathUtils::FindPathByPattern("/\\/", Type::Directory), "");
    EXPECT_TRUE(log.Entries().empty());
    // A value outside the named types gives an empty result and a warning, not an exception.
    EXPECT_EQ(PathUtils::FindPathByPattern("a.txt", static_cast<Type>(7)), "");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Unknown path pattern type!"));
}

TEST_F(PathUtilsSearchTest, AMissingDataFolderIsAFileSystemError) {
    // This folder is never created. A search there throws, unlike a search without a match, which
    // returns "".
    engine::DataFolders::SetReadOnlyDataFolder(root / "missing");
    EXPECT_THROW(PathUtils::FindPathByPattern("a.txt", Type::File), runtime::IOError);
}

TEST_F(PathUtilsSearchTest, LinkedFoldersAreNotEntered) {
    Touch("real/Plugins/Android/mainTemplate.gradle");
    fs::create_directory_symlink(root, root / "real" / "loop");  // a cycle back to the root
    EXPECT_EQ(PathUtils::FindPathByPattern("Plugins/Android/mainTemplate.gradle", Type::File),
              At("real/Plugins/Android/mainTemplate.gradle"));
    // Had the link been followed, the same file would turn up again under real/loop/real, and the
    // second match would have logged a warning.
    EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
