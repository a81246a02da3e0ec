// CSV tables: the line and grid splitting rules, JSON kept in one field, and the writers of
// the resources folder (atomic replacement, refused paths, errors that keep the old file).
#include "framework/storage/CSVReader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/platform/DataFolders.h"
#include "engine/platform/Log.h"
#include "framework/storage/Json.h"
#include "runtime/Errors.h"
#include "support/ScopedDevelopmentBuild.h"

namespace {

namespace fs = std::filesystem;
using Fields = std::vector<std::string>;

// Quotes here wrap a single comma, not a whole field: in key,x","y the middle comma is kept as
// text and its two quotes vanish, which gives key and x,y. A reader built on the usual convention
// of quoting the entire field would fail several of these rows. The input line is streamed into
// the message so that a failure names its own case.
TEST(CSVReaderTest, SplitCsvLineFollowsItsOwnQuotingRule) {
    struct Case {
        std::string line;
        Fields expected;
    };
    const Case cases[] = {
        {"a,b,c", {"a", "b", "c"}},
        {"key,x\",\"y", {"key", "x,y"}},            // a quoted comma belongs to the field
        {"a,b,", {"a", "b,"}},                        // a trailing comma stays in the last field
        {",x", {"", "x"}},                            // a leading comma gives an empty first field
        {"a,,b", {"a", "", "b"}},
        {"", {}},                                     // an empty line has no fields
        {"x", {"x"}},
        {",", {","}},                                 // the last character always belongs to a field
        {"say \"\"hi\"\" now,b", {"say \"hi\" now", "b"}},  // doubled quotes become one
        {"say \"\"hi\"\",b", {"say \"hi\",b"}},        // ... and a quote before a comma keeps it
        {"a\",b", {"a\",b"}},                          // unbalanced quote: the comma stays inside
        {"a,b\r", {"a", "b\r"}},                       // a carriage return stays with the last field
        {"k,sn\xC3\xB6w", {"k", "sn\xC3\xB6w"}},      // UTF-8 passes through
    };
    for (const Case& c : cases) EXPECT_EQ(CSVReader::SplitCsvLine(c.line), c.expected) << c.line;
}

// The marker removes its whole line wherever it stands, so c,3 is lost although the marker follows
// the data. A blank line is not a comment and stays as an empty row, which means row numbers count
// blank lines but not comment lines.
TEST(CSVReaderTest, RowsDropCommentLinesAnywhere) {
    const std::string text = "a,1\n[@comment] header\nb,2\nc,3 // [@comment]\n\nd,4";
    EXPECT_EQ(CSVReader::SplitCsvGridByRows(text), (Fields{"a,1", "b,2", "", "d,4"}));
    EXPECT_EQ(CSVReader::SplitCsvGridByRows(""), (Fields{""}));
    // A final newline opens one more, empty row. Empty text likewise gives one empty row rather
    // than none.
    EXPECT_EQ(CSVReader::SplitCsvGridByRows("x\n"), (Fields{"x", ""}));
}

// The size comes from the widest row and the row count, each plus one: three cells in c,d,e give 4
// columns, and two lines give 3 rows. At takes the column first and the row second.
TEST(CSVReaderTest, GridIsOneLargerThanTheTableEachWay) {
    const CSVReader::Grid grid = CSVReader::SplitCsvGrid("a,b\nc,d,e");
    ASSERT_EQ(grid.Columns(), 4);
    ASSERT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.At(0, 0), "a");
    EXPECT_EQ(grid.At(1, 0), "b");
    EXPECT_FALSE(grid.At(2, 0).has_value());   // past the end of the shorter row
    EXPECT_EQ(grid.At(2, 1), "e");
    // The extra column and row hold no value at all, which differs from a cell holding an empty
    // string. Code that walks the grid can therefore read one step past the data and find an
    // absent cell instead of an error.
    for (int x = 0; x < 4; ++x) EXPECT_FALSE(grid.At(x, 2).has_value());
    for (int y = 0; y < 3; ++y) EXPECT_FALSE(grid.At(3, y).has_value());
    // Column 4 equals Columns(), the first index outside even the padded grid, so this is where an
    // absent cell turns into an exception.
    EXPECT_THROW(grid.At(4, 0), runtime::ArgumentOutOfRangeError);

    // The comment line has four cells. If it were measured, the grid would have 5 columns and 4
    // rows.
    const CSVReader::Grid withComment = CSVReader::SplitCsvGrid("a,b\n[@comment]x,y,z,w\nc,d,e");
    EXPECT_EQ(withComment.Rows(), 3);     // the comment line does not count, nor its width
    EXPECT_EQ(withComment.Columns(), 4);
}

// GetJsonStringWithCsvFormat and SplitCsvLine must stay exact inverses, so a change to the quoting
// rule in one has to be matched in the other. The samples put commas between members, inside
// strings and inside nested lists, and include escaped quotes and an empty string next to a comma.
TEST(CSVReaderTest, JsonInOneFieldComesBackWhole) {
    const std::string texts[] = {
        R"({"a":1,"b":2})",
        R"({"a":"x","b":2})",
        R"(["a","b",{"c":[1,2,3]}])",
        R"({"say":"he said \"hi\", then left"})",
        R"({"empty":"","list":[]})",
    };
    for (const std::string& json : texts) {
        const std::string line = "key," + CSVReader::GetJsonStringWithCsvFormat(json);
        const Fields fields = CSVReader::SplitCsvLine(line);
        // This has to stop the test on failure, because fields[1] is read next and would be out of
        // range if the JSON had not been split off as a second field.
        ASSERT_EQ(fields.size(), 2u) << json;
        EXPECT_EQ(fields[1], json);
    }
    // Each quote is doubled and each comma is wrapped in quotes. The part 1,"b" becomes 1 then ","
    // then ""b"", which is why three quotes stand in a row before b.
    EXPECT_EQ(CSVReader::GetJsonStringWithCsvFormat(R"({"a":1,"b":2})"), R"({""a"":1","""b"":2})");
}

// Runs the full chain from dictionary to JSON, to one CSV field, to a grid cell and back. The name
// value holds a comma of its own, so it would be cut in two if the field were not encoded before
// being joined to its key.
TEST(CSVReaderTest, JsonFieldOfATableReadsIntoValues) {
    const runtime::OrderedDictionary<std::string, runtime::Value> settings = [] {
        runtime::OrderedDictionary<std::string, runtime::Value> d;
        d.Set("speed", runtime::Value(int32_t(3)));
        d.Set("name", runtime::Value("snow, fresh"));
        return d;
    }();
    const std::string table = "[@comment] key,json\nlevel1," +
                              CSVReader::GetJsonStringWithCsvFormat(MiniJSON::Json::Serialize(settings)) + "\n";
    const CSVReader::Grid grid = CSVReader::SplitCsvGrid(table);
    // The comment line is dropped, so level1 sits in row 0 and its JSON in column 1. The cell is
    // dereferenced below and must hold a value.
    ASSERT_TRUE(grid.At(1, 0).has_value());
    const auto read = MiniJSON::Json::Deserialize<runtime::OrderedDictionary<std::string, runtime::Value>>(*grid.At(1, 0));
    ASSERT_EQ(read.Count(), 2);
    EXPECT_EQ(read.Get("speed"), runtime::Value(int32_t(3)));
    EXPECT_EQ(read.Get("name"), runtime::Value("snow, fresh"));
}

TEST(CSVReaderTest, DebugOutputGridLogsRowsWithAFirstCell) {
    testsupport::ScopedDevelopmentBuild development(true);
    engine::ScopedLogCapture log;
    // The widest row has two cells, so each printed row has three, and each cell is followed by a
    // comma and a space: a, b and the padding cell give "a, b, , ". The second row is left out
    // because its first cell is empty, and the padding row at the bottom because its first cell is
    // absent.
    CSVReader::DebugOutputGrid(CSVReader::SplitCsvGrid("a,b\n,skipped\nc"));
    std::vector<std::string> messages;
    for (const engine::LogEntry& entry : log.Entries()) messages.push_back(entry.message);
    EXPECT_EQ(messages, (Fields{"a, b, , ", "c, , , "}));
}

// A resources folder of its own per test.
class CSVReaderFilesTest : public ::testing::Test {
protected:
    // Process id and test name keep parallel runs apart, and the first remove_all clears what an
    // aborted run with the same name left behind. The Localisation folder is created here because
    // the writers raise an IOError for a missing folder instead of making it.
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("snowpaint-csv-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "Resources/Texts/Localisation");
        engine::DataFolders::SetReadOnlyDataFolder(root);
    }
    // The data folder setting is reset before the directory goes, so it does not outlive the path
    // it points to.
    void TearDown() override {
        engine::DataFolders::Reset();
        fs::remove_all(root);
    }

    fs::path Texts() const { return root / "Resources/Texts"; }
    // Binary mode keeps the bytes unchanged for exact comparison. A file that cannot be opened
    // reads as an empty string, so a missing table shows up as a text mismatch.
    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Names in the folder that are not the tables themselves (left-over temporaries).
    std::vector<std::string> Strays(const fs::path& folder, const std::string& keep) const {
        // Subfolders are ignored, so a directory placed in a table's position does not count as a
        // left-over.
        std::vector<std::string> strays;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename() != keep && entry.is_regular_file()) strays.push_back(entry.path().filename());
        return strays;
    }

    fs::path root;
};

TEST_F(CSVReaderFilesTest, SaveCSVReplacesTheDefaultTableInOrder) {
    // The braces below close the stream, which flushes the old table to disk before SaveCSV
    // replaces it.
    const fs::path file = Texts() / "Localisation/KeysData.csv";
    { std::ofstream(file) << "old,line\nmore,old,lines\n"; }
    runtime::OrderedDictionary<std::string, std::string> keys;
    keys.Set("title", "Snowpaint");
    // SaveCSV writes values as they are, so the caller has to encode a value that contains commas
    // or quotes. The expected text shows the quotes doubled once, not twice.
    keys.Set("aim", CSVReader::GetJsonStringWithCsvFormat(R"({"x":1,"y":2})"));
    keys.Set("empty", "");
    CSVReader::SaveCSV(keys);
    EXPECT_EQ(Read(file), "title,Snowpaint\naim,{\"\"x\"\":1\",\"\"\"y\"\":2}\nempty,\n");
    EXPECT_TRUE(Strays(file.parent_path(), "KeysData.csv").empty());

    const CSVReader::Grid grid = CSVReader::SplitCsvGrid(Read(file));
    EXPECT_EQ(grid.At(1, 1), R"({"x":1,"y":2})");
    // The table format keeps a trailing comma in the last field: an empty value reads back
    // as part of its key.
    EXPECT_EQ(grid.At(0, 2), "empty,");
    EXPECT_FALSE(grid.At(1, 2).has_value());
}

// The name is relative to Resources/Texts, has no extension and may include a subfolder. The first
// call creates the file, and the second keeps its line and adds another below it.
TEST_F(CSVReaderFilesTest, SaveLineToCSVAppendsAndCreates) {
    CSVReader::SaveLineToCSV("a", "1", "Levels");
    CSVReader::SaveLineToCSV("b", "2", "Levels");
    EXPECT_EQ(Read(Texts() / "Levels.csv"), "a,1\nb,2\n");
    CSVReader::SaveLineToCSV("c", "3", "Localisation/KeysData");
    EXPECT_EQ(Read(Texts() / "Localisation/KeysData.csv"), "c,3\n");
}

// Replacing a table puts a new file in its place, so the old mode has to be carried over
// explicitly. The 0640 set here differs from the 0644 a fresh table gets, which makes a lost mode
// visible.
TEST_F(CSVReaderFilesTest, ReplacedTableKeepsItsPermissions) {
    const fs::path file = Texts() / "Levels.csv";
    { std::ofstream(file) << "a,1\n"; }
    ::chmod(file.c_str(), 0640);
    CSVReader::SaveLineToCSV("b", "2", "Levels");
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask removes the file type bits that stat stores in the same number.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    CSVReader::SaveLineToCSV("x", "1", "Fresh");
    ASSERT_EQ(::stat((Texts() / "Fresh.csv").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST_F(CSVReaderFilesTest, PathsOutsideTheResourcesFolderAreRefused) {
    fs::create_directories(root / "Outside");
    // The link lies inside Texts but leads out of the resources folder, so comparing path text is
    // not enough to refuse it. The link has to be resolved.
    fs::create_symlink(root / "Outside", Texts() / "Escape");
    runtime::OrderedDictionary<std::string, std::string> keys;
    keys.Set("k", "v");
    // The cases cover a sibling folder, an absolute path, steps upward, a doubled slash, a missing
    // file name, the link, and a path without the required prefix.
    const std::string refused[] = {
        "Assets/StreamingAssets/x.csv", "/tmp/x.csv", "Assets/Resources/../x.csv", "Assets/Resources/Texts/../../x.csv",
        "Assets/Resources//x.csv", "Assets/Resources/", "Assets/Resources/Texts/Escape/x.csv", "x.csv",
    };
    for (const std::string& path : refused) EXPECT_THROW(CSVReader::SaveCSV(keys, path), runtime::ArgumentError) << path;
    // From Resources/Texts this leads to the Outside folder, which exists. The refusal therefore
    // comes from the path check and not from a failed write.
    EXPECT_THROW(CSVReader::SaveLineToCSV("k", "v", "../../Outside/x"), runtime::ArgumentError);
    EXPECT_THROW(CSVReader::SaveLineToCSV("k", "v", "Escape/x"), runtime::ArgumentError);
    EXPECT_TRUE(fs::is_empty(root / "Outside"));
    EXPECT_FALSE(fs::exists(root / "x.csv"));
}

TEST_F(CSVReaderFilesTest, ALinkInTheTablesPlaceIsReplacedNotWrittenThrough) {
    const fs::path outside = root / "outside.csv";
    { std::ofstream(outside) << "keep,me\n"; }
    fs::create_symlink(outside, Texts() / "Linked.csv");
    CSVReader::SaveLineToCSV("new", "line", "Linked");
    EXPECT_EQ(Read(outside), "keep,me\n");
    EXPECT_FALSE(fs::is_symlink(Texts() / "Linked.csv"));
    // The old lines are read through the link and carried into a new regular file, so the append
    // keeps its content while the link's target stays untouched.
    EXPECT_EQ(Read(Texts() / "Linked.csv"), "keep,me\nnew,line\n");
}

// A path that is allowed but cannot be written raises IOError, as opposed to the ArgumentError of
// a refused path.
TEST_F(CSVReaderFilesTest, WriteErrorsReachTheCallerAndKeepTheOldFile) {
    runtime::OrderedDictionary<std::string, std::string> keys;
    keys.Set("k", "v");
    EXPECT_THROW(CSVReader::SaveCSV(keys, "Assets/Resources/Missing/x.csv"), runtime::IOError);
    EXPECT_THROW(CSVReader::SaveLineToCSV("k", "v", "Missing/x"), runtime::IOError);

    fs::create_directories(Texts() / "Locked");
    { std::ofstream(Texts() / "Locked/t.csv") << "old,1\n"; }
    fs::create_directory(Texts() / "Locked/Folder.csv");   // a folder in the table's place
    EXPECT_THROW(CSVReader::SaveLineToCSV("k", "v", "Locked/Folder"), runtime::IOError);
    // Without write permission on the folder no file can be created or renamed in it, even though
    // t.csv itself is unchanged. The permission check does not bind root, so the step is skipped
    // there.
    if (::geteuid() != 0) {   // root writes anywhere
        ::chmod((Texts() / "Locked").c_str(), 0555);
        // The mode is put back right after this check, since TearDown could not delete the
        // folder's contents otherwise.
        EXPECT_THROW(CSVReader::SaveLineToCSV("k", "v", "Locked/t"), runtime::IOError);
        ::chmod((Texts() / "Locked").c_str(), 0755);
    }
    EXPECT_EQ(Read(Texts() / "Locked/t.csv"), "old,1\n");
    EXPECT_TRUE(Strays(Texts() / "Locked", "t.csv").empty());
}

}  // namespace
