// Inserting Gradle lines above the template's marker tags, once each, with crash-safe writes;
// listing files below a folder.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BuildSettingsFixture.h"
#include "framework/core/buildsettings/AndroidSettingUtils.h"
#include "framework/core/buildsettings/GradleBuldSettings.h"
#include "runtime/Errors.h"

namespace buildsettingstest {
namespace {

// Checks the insertion of lines into a Gradle template and the file handling around it, on real
// files in a fresh asset folder for each test. PutTextByTag resolves the path, refuses what lies
// outside the asset folder, looks for the text and the marker, and replaces the file through a
// temporary one, returning whether it changed anything. AddGradleElements maps element kinds to
// marker tags and inserts their text in list order. The tests compare whole contents, links,
// permissions and folder listings, so a side effect on disk shows up as well as a wrong line.
const std::string kTag = "**CUSTOMDEPENDENCIES**";
// A minimal template with the marker on a line of its own. It ends in a newline, so the byte
// comparisons also catch a lost line ending.
const std::string kThreeLines = "dependencies {\n**CUSTOMDEPENDENCIES**\n}\n";

using GradleTemplateTest = AssetFolderTest;

TEST_F(GradleTemplateTest, ALineLandsAboveTheMarkerWithTheNewKeywordAndOnlyOnce) {
    Write("small.gradle", kThreeLines);
    // The leading compile keyword is written as implementation, and true reports that the file
    // changed.
    EXPECT_TRUE(AndroidSettingUtils::PutTextByTag(kTag, "compile 'org.jsoup:jsoup:1.8.3'", "small.gradle"));
    const std::string expected = "dependencies {\nimplementation 'org.jsoup:jsoup:1.8.3'\n**CUSTOMDEPENDENCIES**\n}\n";
    EXPECT_EQ(Read(root / "small.gradle"), expected);

    // Again: the rewritten line is found, nothing changes.
    EXPECT_FALSE(AndroidSettingUtils::PutTextByTag(kTag, "compile 'org.jsoup:jsoup:1.8.3'", "small.gradle"));
    EXPECT_EQ(Read(root / "small.gradle"), expected);
    // Nor when the text is there as given.
    Write("given.gradle", "compile 'a:b:1'\n" + kThreeLines);
    // The text is looked for as given, not just in its rewritten form, so an old compile line is
    // not doubled by an implementation line.
    EXPECT_FALSE(AndroidSettingUtils::PutTextByTag(kTag, "compile 'a:b:1'", "given.gradle"));
    EXPECT_EQ(Read(root / "given.gradle"), "compile 'a:b:1'\n" + kThreeLines);
}

TEST_F(GradleTemplateTest, LinesForOneTagKeepTheirOrderAndEveryMarkerGetsTheLine) {
    Write("small.gradle", kThreeLines);
    ASSERT_TRUE(AndroidSettingUtils::PutTextByTag(kTag, "implementation 'a:first:1'", "small.gradle"));
    // Each line goes directly above the marker, so the second one lands below the first and call
    // order becomes file order. The marker stays in place for later calls.
    ASSERT_TRUE(AndroidSettingUtils::PutTextByTag(kTag, "implementation 'a:second:1'", "small.gradle"));
    EXPECT_EQ(Read(root / "small.gradle"),
              "dependencies {\nimplementation 'a:first:1'\nimplementation 'a:second:1'\n**CUSTOMDEPENDENCIES**\n}\n");

    Write("twice.gradle", "A\n**T**\nB\n**T**\n");
    // Both markers get the line in a single call. The check for text already present therefore has
    // to come before the insertion, not between the two markers.
    ASSERT_TRUE(AndroidSettingUtils::PutTextByTag("**T**", "x", "twice.gradle"));
    EXPECT_EQ(Read(root / "twice.gradle"), "A\nx\n**T**\nB\nx\n**T**\n");
}

TEST_F(GradleTemplateTest, ATemplateWithoutTheMarkerOrAnEmptyTextIsLeftAlone) {
    Write("plain.gradle", "dependencies {\n}\n");
    // The time is compared as well as the bytes, because rewriting the same contents would leave
    // the text equal but move the time.
    const auto before = std::filesystem::last_write_time(root / "plain.gradle");
    EXPECT_FALSE(AndroidSettingUtils::PutTextByTag(kTag, "implementation 'a:b:1'", "plain.gradle"));
    EXPECT_EQ(Read(root / "plain.gradle"), "dependencies {\n}\n");
    EXPECT_EQ(std::filesystem::last_write_time(root / "plain.gradle"), before);

    Write("small.gradle", kThreeLines);
    // An empty text is a quiet no-op, whereas an empty tag is an argument error in the next test.
    EXPECT_FALSE(AndroidSettingUtils::PutTextByTag(kTag, "", "small.gradle"));
    EXPECT_EQ(Read(root / "small.gradle"), kThreeLines);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(GradleTemplateTest, FileErrorsAndUnsafeFilesAreRefused) {
    // Inside the folder but not there: that is a file error, unlike the paths below, which are
    // refused as arguments.
    EXPECT_THROW(AndroidSettingUtils::PutTextByTag(kTag, "x", "missing.gradle"), runtime::IOError);
    // Uses a template that exists, so the empty tag is the sole reason for the refusal.
    EXPECT_THROW(AndroidSettingUtils::PutTextByTag("", "x", "Plugins/Android/mainTemplate.gradle"), runtime::ArgumentError);
    // The second path goes into Plugins, back to the root with the first .. and out with the next
    // one. The empty path and "." name the asset folder itself, not a file in it.
    for (const char* outside : {"../escape.gradle", "Plugins/../../escape.gradle", "/etc/hostname", "", "."})
        EXPECT_THROW(AndroidSettingUtils::PutTextByTag(kTag, "x", outside), runtime::ArgumentError) << outside;
    // A full path that stays inside the asset folder is fine.
    EXPECT_TRUE(AndroidSettingUtils::PutTextByTag(kTag, "implementation 'a:b:1'", Template().string()));
}

// Links planted inside the asset folder that lead outside it: the outside files stay as they are.
TEST_F(GradleTemplateTest, LinksThatLeadOutsideTheAssetFolderAreRefused) {
    // A sibling folder whose name begins with the root's full path, so comparing the resolved
    // paths as plain text prefixes would wrongly take it as inside.
    const std::filesystem::path outside = root.string() + "-outside";
    // Clears what an interrupted run may have left under the same name.
    std::filesystem::remove_all(outside);
    std::filesystem::create_directories(outside);
    std::ofstream(outside / "victim.gradle", std::ios::binary) << kThreeLines;
    std::filesystem::create_directory_symlink(outside, root / "Plugins/Linked");
    std::filesystem::create_symlink(outside / "victim.gradle", root / "Plugins/linked.gradle");
    // A link to a link: following a single step would end at Plugins/Linked, which still looks
    // like a place inside the folder.
    std::filesystem::create_symlink(root / "Plugins/Linked", root / "Plugins/LinkToLink");

    // The paths go through a linked folder, a linked file, a chain of links and a full path. As
    // text they all lie below the root, so they can be refused only after links are resolved.
    const std::vector<std::string> files = {"Plugins/Linked/victim.gradle", "Plugins/linked.gradle",
                                            "Plugins/LinkToLink/victim.gradle", (root / "Plugins/Linked/victim.gradle").string()};
    for (const std::string& file : files)
        EXPECT_THROW(AndroidSettingUtils::PutTextByTag(kTag, "implementation 'a:b:1'", file), runtime::ArgumentError) << file;
    EXPECT_EQ(Read(outside / "victim.gradle"), kThreeLines);
    // The link itself must survive too, not be replaced by a regular file.
    EXPECT_TRUE(std::filesystem::is_symlink(root / "Plugins/linked.gradle"));
    // This folder lies beside the root, so TearDown does not remove it.
    std::filesystem::remove_all(outside);
}

TEST_F(GradleTemplateTest, ATemplateThatIsALinkInsideTheFolderIsEditedThroughTheLink) {
    Write("Shared/base.gradle", kThreeLines);
    std::filesystem::remove(Template());
    // A relative link target counts from the folder that holds the link: from Plugins/Android, two
    // steps up is the asset root.
    std::filesystem::create_symlink("../../Shared/base.gradle", Template());
    ASSERT_TRUE(AndroidSettingUtils::PutTextByTag(kTag, "compile 'a:b:1'", "Plugins/Android/mainTemplate.gradle"));
    // Renaming the new file onto the link's own path would turn the link into a regular file and
    // leave base.gradle unedited, so the replacement has to go to the resolved target.
    EXPECT_TRUE(std::filesystem::is_symlink(Template()));
    EXPECT_EQ(std::filesystem::read_symlink(Template()), "../../Shared/base.gradle");
    EXPECT_EQ(Read(root / "Shared/base.gradle"), "dependencies {\nimplementation 'a:b:1'\n**CUSTOMDEPENDENCIES**\n}\n");
    EXPECT_FALSE(AndroidSettingUtils::PutTextByTag(kTag, "compile 'a:b:1'", "Plugins/Android/mainTemplate.gradle"));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(root / "Shared")) names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"base.gradle"});   // the temporary file went next to the target
}

TEST_F(GradleTemplateTest, AnAssetFolderReachedThroughALinkIsStillInside) {
    const std::filesystem::path link = root.string() + "-link";
    std::filesystem::remove(link);
    std::filesystem::create_directory_symlink(root, link);
    // Replaces the folder set by the fixture. The file resolves to the real directory, so the
    // asset folder has to be resolved as well before the two are compared; otherwise its own files
    // would look foreign.
    engine::DataFolders::SetReadOnlyDataFolder(link);
    EXPECT_TRUE(AndroidSettingUtils::PutTextByTag(kTag, "implementation 'a:b:1'", "Plugins/Android/mainTemplate.gradle"));
    EXPECT_NE(Read(Template()).find("implementation 'a:b:1'\n**CUSTOMDEPENDENCIES**"), std::string::npos);
    // Removes the link alone; the folder behind it is left to TearDown.
    std::filesystem::remove(link);
}

TEST_F(GradleTemplateTest, RewritingKeepsTheModeAndLeavesNoTemporaryFile) {
    // Mode 0640 rather than the common 0644, so a replacement file created with default
    // permissions would usually show.
    std::filesystem::permissions(Template(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                                 std::filesystem::perms::group_read);
    ASSERT_TRUE(AndroidSettingUtils::PutTextByTag(kTag, "implementation 'a:b:1'", "Plugins/Android/mainTemplate.gradle"));
    // The mask keeps the nine read, write and execute bits and drops special bits from the
    // comparison.
    EXPECT_EQ(std::filesystem::status(Template()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write | std::filesystem::perms::group_read);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Template().parent_path()))
        names.push_back(entry.path().filename().string());
    // The folder starts with this single file, so a leftover temporary file of whatever name would
    // fail the comparison.
    EXPECT_EQ(names, std::vector<std::string>{"mainTemplate.gradle"});
}

// A file-size limit makes the write of the new contents fail part way, for any user.
TEST_F(GradleTemplateTest, AFailedWriteLeavesTheTemplateWhole) {
    const std::string before = Read(Template());
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write fails with an error code instead, which the code under test reports as
    // IOError.
    void (*previousHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = saved;
    // Just the soft limit is lowered; the hard limit stays, so the process may raise it again
    // afterwards. At 64 bytes the write stops before the new template is complete.
    tight.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    EXPECT_THROW(AndroidSettingUtils::PutTextByTag(kTag, "implementation 'a:b:1'", "Plugins/Android/mainTemplate.gradle"),
                 runtime::IOError);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // Limit and handler belong to the whole process, so both are restored before the checks below
    // and the remaining tests run.
    std::signal(SIGXFSZ, previousHandler);

    // The old bytes are intact because the new contents go to a temporary file first and the
    // template is replaced only after a complete write.
    EXPECT_EQ(Read(Template()), before);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Template().parent_path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"mainTemplate.gradle"});  // the temporary file is gone
}

TEST_F(GradleTemplateTest, ElementsGoToTheTemplateByKindTrimmedAndUnknownKindsAreSkipped) {
    // The first text has blanks, a tab and a newline around it, to be trimmed before insertion.
    // Kind 9 has no tag and sits in the middle, so the elements after it show that one bad entry
    // does not stop the rest.
    const std::vector<AndroidGradleElement> elements = {
        {AndroidGradleTagType::Dependencies, "  compile 'org.jsoup:jsoup:1.8.3'\t\n"},
        {AndroidGradleTagType::Repositories, "mavenCentral()"},
        {static_cast<AndroidGradleTagType>(9), "lost 'a:b:1'"},
        {AndroidGradleTagType::PluginsBelow, "apply plugin: 'com.example.tool'"},
        {AndroidGradleTagType::Dependencies, "compile 'com.google.code.gson:gson:2.8.2'"},
    };
    AndroidSettingUtils::AddGradleElements(elements);
    AndroidSettingUtils::AddGradleElements(elements);  // a second build changes nothing
    // An empty list is accepted and does nothing.
    AndroidSettingUtils::AddGradleElements({});

    const std::string text = Read(Template());
    // The text goes in right at the marker, after the indent in front of it. The first inserted
    // line therefore takes over that indent and the marker moves to the start of its line.
    EXPECT_NE(text.find("        jcenter()\n        mavenCentral()\n**CUSTOMREPOSITORIES**\n"), std::string::npos) << text;
    EXPECT_NE(text.find("apply plugin: 'com.android.application'\napply plugin: 'com.example.tool'\n**CUSTOMPLUGINSBELOW**\n"),
              std::string::npos) << text;
    // Two lines for one tag: the first takes the four blanks before the marker, the second starts
    // at column 0. The order is that of the element list.
    EXPECT_NE(text.find("    implementation 'org.jsoup:jsoup:1.8.3'\n"
                        "implementation 'com.google.code.gson:gson:2.8.2'\n**CUSTOMDEPENDENCIES**\n}"),
              std::string::npos) << text;
    EXPECT_EQ(text.find("lost"), std::string::npos);
    // Searches the whole file, not just the inserted lines, so the template fixture must not
    // contain this word either, even inside a longer name.
    EXPECT_EQ(text.find("compile"), std::string::npos);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Tag 9 not found"));
}

TEST_F(GradleTemplateTest, FilesOfSubfoldersComeFirstThenTheFolderOwn) {
    // Files are created out of name order, so the expected list does not simply mirror the order
    // of creation.
    Write("list/b.txt", "");
    Write("list/a.gradle", "");
    Write("list/sub2/e.txt", "");
    Write("list/sub1/c.txt", "");
    Write("list/sub1/deep/d.txt", "");
    Write("list/sub1/deep/skip.png", "");
    const std::string base = (root / "list").string();
    // Subfolders are walked in name order and b.txt, the starting folder's own file, comes last.
    // Inside sub1 it is the other way round: c.txt stands before deep/d.txt. The pattern leaves
    // out skip.png and a.gradle.
    EXPECT_EQ(AndroidSettingUtils::GetAllFilesInDirectory(base, "*.txt"),
              (std::vector<std::string>{base + "/sub1/c.txt", base + "/sub1/deep/d.txt", base + "/sub2/e.txt",
                                        base + "/b.txt"}));
    EXPECT_EQ(AndroidSettingUtils::GetAllFilesInDirectory(base, "*.gradle"), std::vector<std::string>{base + "/a.gradle"});
    // A folder that does not exist is an error, so it cannot be mistaken for one without matching
    // files.
    EXPECT_THROW(AndroidSettingUtils::GetAllFilesInDirectory((root / "none").string(), "*"), runtime::IOError);
}

}  // namespace
}  // namespace buildsettingstest
