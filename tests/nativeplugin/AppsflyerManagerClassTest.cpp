// The desktop analytics class: its log lines, its installation id and the dev key it never keeps;
// files it cannot write never fail a call, and links planted in the folder never redirect a write.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

#include "engine/java/JavaBridge.h"
#include "engine/java/JavaClass.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Log.h"
#include "nativeplugin/AppsflyerManagerClass.h"
#include "nativeplugin/PluginHost.h"
#include "NativePluginTestSupport.h"

namespace {

using nativeplugin::AppsflyerManagerClass;
using runtime::Value;

// A distinctive text, so that finding it in a file can only mean the key was written there.
constexpr const char* kDevKey = "dK3y-S3cr3t-Do-Not-Store";

// Every line of a file.
std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    // A file that cannot be opened yields no lines rather than an error, so callers cannot tell a
    // missing file from an empty one.
    std::vector<std::string> lines;
    std::ifstream stream(file);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// A log line with its time and installation id replaced by placeholders.
std::string Normalised(const std::string& line) {
    // The patterns also check the form: milliseconds and a final Z in the time, version digit 4
    // and variant 8, 9, a or b in the id. Anything else stays in the line and makes the comparison
    // with the placeholders fail.
    static const std::regex time("\"time\":\"\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}\\.\\d{3}Z\"");
    static const std::regex id("\"installId\":\"[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}\"");
    return std::regex_replace(std::regex_replace(line, time, "\"time\":T"), id, "\"installId\":ID");
}

// The folder lives as long as the test while the host can be replaced, so calling StartHost again
// plays a second run of the program over the files left by the first.
class AnalyticsTest : public ::testing::Test {
protected:
    // Starts a host over the test's folder and opens the analytics class from it.
    void StartHost() {
        // The old scope must end before the new one begins. Assignment alone would construct the
        // new scope first and destroy the old one afterwards.
        installed.reset();
        host = std::make_shared<nativeplugin::PluginHost>(folder.Path());
        installed = std::make_unique<engine::ScopedJavaHost>(host);
        analytics = engine::JavaClass::Open(AppsflyerManagerClass::kClassName);
    }
    void SetUp() override { StartHost(); }
    // Uninstalls the host while the other members, the folder among them, still exist.
    void TearDown() override { installed.reset(); }

    std::filesystem::path LogFile() const { return folder.Path() / AppsflyerManagerClass::kLogFileName; }
    std::vector<std::string> NormalisedLog() const {
        std::vector<std::string> lines;
        for (const std::string& line : ReadLines(LogFile())) lines.push_back(Normalised(line));
        return lines;
    }
    std::string UserId() const { return analytics.CallStatic<std::string>("ZuAppsflyerGetUserID"); }

    // Declared first and therefore destroyed last, after the host that works in it.
    plugintest::TempFolder folder;
    std::shared_ptr<nativeplugin::PluginHost> host;
    std::unique_ptr<engine::ScopedJavaHost> installed;
    engine::JavaClass analytics;
};

TEST_F(AnalyticsTest, ConsentInitEventsAndPurchasesBecomeOneLineEach) {
    // Sent before consent and init: the event is still logged, with both flags false, and null
    // arrays with a count of 0 become empty params.
    analytics.CallStatic("ZuAppsflyerLogRichEvent", {Value("early"), Value(int32_t{0}), Value(), Value()});
    analytics.CallStatic("ZuAppsflyerSetUserConsent", {Value(true)});
    analytics.CallStatic("ZuAppsflyerInit", {Value(kDevKey), Value(false)});
    analytics.CallStatic("ZuAppsflyerLogRichEvent",
                         {Value("af_level_achieved"), Value(int32_t{2}), engine::BoxStringArray({"af_level", "af_score"}),
                          engine::BoxStringArray({"3", "97"})});
    // Empty arrays must give the same empty params as the null arrays of the first event.
    analytics.CallStatic("ZuAppsflyerLogRichEvent",
                         {Value("empty"), Value(int32_t{0}), engine::BoxStringArray({}), engine::BoxStringArray({})});
    analytics.CallStatic("ZuAppsflyerLogPurchase",
                         {Value("PUBLIC-KEY"), Value("SIGNATURE"), Value("{\"orderId\":\"GPA.1\"}"), Value("USD"),
                          Value("0.99")});

    const std::vector<std::string> expected = {
        R"({"time":T,"type":"event","installId":ID,"consented":false,"initialised":false,"name":"early","params":{}})",
        R"({"time":T,"type":"consent","installId":ID,"granted":true})",
        R"({"time":T,"type":"init","installId":ID,"devKeyGiven":true,"debug":false})",
        R"({"time":T,"type":"event","installId":ID,"consented":true,"initialised":true,"name":"af_level_achieved","params":{"af_level":"3","af_score":"97"}})",
        R"({"time":T,"type":"event","installId":ID,"consented":true,"initialised":true,"name":"empty","params":{}})",
        R"({"time":T,"type":"purchase","installId":ID,"consented":true,"initialised":true,"currency":"USD","price":"0.99","receiptGiven":true,"signatureGiven":true,"publicKeyGiven":true})",
    };
    // The order of the lines matters too: the flags in each event and purchase reflect the consent
    // and init calls made before it.
    EXPECT_EQ(NormalisedLog(), expected);
    // The id in every line is the one the plugin reports.
    for (const std::string& line : ReadLines(LogFile()))
        EXPECT_NE(line.find("\"installId\":\"" + UserId() + "\""), std::string::npos) << line;
}

TEST_F(AnalyticsTest, TheDevKeyAndPurchaseSecretsAreNeverWritten) {
    analytics.CallStatic("ZuAppsflyerSetUserConsent", {Value(true)});
    analytics.CallStatic("ZuAppsflyerInit", {Value(kDevKey), Value(true)});
    analytics.CallStatic("ZuAppsflyerLogPurchase",
                         {Value("PUBLIC-KEY-XYZ"), Value("SIGNATURE-XYZ"), Value("RECEIPT-XYZ"), Value("EUR"), Value("1")});
    // Makes sure an id has been asked for before the folder is searched, so its file is covered as
    // well.
    UserId();
    // Searches each file byte by byte instead of the known log alone, so a secret in a temporary
    // or additional file would also be found.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path())) {
        std::ifstream stream(entry.path(), std::ios::binary);
        std::stringstream contents;
        contents << stream.rdbuf();
        for (const char* secret : {kDevKey, "PUBLIC-KEY-XYZ", "SIGNATURE-XYZ", "RECEIPT-XYZ"})
            EXPECT_EQ(contents.str().find(secret), std::string::npos) << entry.path() << " holds " << secret;
    }
}

// A null key and an empty one both count as not given, while the debug flag is recorded as passed.
TEST_F(AnalyticsTest, InitWithoutAKeyRecordsThatNoneWasGiven) {
    analytics.CallStatic("ZuAppsflyerInit", {Value(), Value(true)});
    analytics.CallStatic("ZuAppsflyerInit", {Value(""), Value(false)});
    EXPECT_EQ(NormalisedLog(), (std::vector<std::string>{
                                   R"({"time":T,"type":"init","installId":ID,"devKeyGiven":false,"debug":true})",
                                   R"({"time":T,"type":"init","installId":ID,"devKeyGiven":false,"debug":false})",
                               }));
}

TEST_F(AnalyticsTest, AParameterCountThatDisagreesWithTheArraysIsRefusedAndNothingIsWritten) {
    // In turn: a count above both arrays, a values array shorter than the names, a count of 1
    // without arrays, and a negative count.
    const std::vector<engine::JavaArgs> refused = {
        {Value("e"), Value(int32_t{2}), engine::BoxStringArray({"a"}), engine::BoxStringArray({"1"})},
        {Value("e"), Value(int32_t{1}), engine::BoxStringArray({"a"}), engine::BoxStringArray({})},
        {Value("e"), Value(int32_t{1}), Value(), Value()},
        {Value("e"), Value(int32_t{-1}), Value(), Value()},
    };
    for (const engine::JavaArgs& args : refused)
        EXPECT_THROW(analytics.CallStatic("ZuAppsflyerLogRichEvent", args), engine::JavaError);
    // Either outcome is accepted, no log file at all or one without lines; what matters is that no
    // refused call left a record.
    EXPECT_FALSE(std::filesystem::exists(LogFile()) && !ReadLines(LogFile()).empty());
}

TEST_F(AnalyticsTest, TextThatCouldBreakALineIsEscaped) {
    // Covers a quote, a backslash, a newline, a tab, a control character, a byte that is not valid
    // UTF-8 and a valid two-byte character.
    analytics.CallStatic("ZuAppsflyerLogRichEvent",
                         {Value("a\"b\\c\nd"), Value(int32_t{1}), engine::BoxStringArray({"k\t\x01"}),
                          engine::BoxStringArray({std::string("bad\xff utf8 \xc3\xa9")})});
    analytics.CallStatic("ZuAppsflyerLogRichEvent", {Value(), Value(int32_t{0}), Value(), Value()});
    const std::vector<std::string> lines = NormalisedLog();
    // Two calls must give two lines, so the newline in the name did not split its record. It also
    // guards the indexing below.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0],
              "{\"time\":T,\"type\":\"event\",\"installId\":ID,\"consented\":false,\"initialised\":false,"
              "\"name\":\"a\\\"b\\\\c\\nd\",\"params\":{\"k\\t\\u0001\":\"bad\xEF\xBF\xBD utf8 \xc3\xa9\"}}");
    // A null name is written as JSON null, not as an empty string.
    EXPECT_NE(lines[1].find("\"name\":null"), std::string::npos);
}

TEST_F(AnalyticsTest, TheInstallationIdIsAStableRandomUuid) {
    const std::string id = UserId();
    EXPECT_TRUE(engine::DeviceInfo::IsValidIdentifier(id)) << id;
    // A second request within the same run must not generate another id.
    EXPECT_EQ(UserId(), id);

    StartHost();  // a new run over the same folder
    EXPECT_EQ(UserId(), id);

    plugintest::TempFolder otherFolder;
    nativeplugin::PluginHost other(otherFolder.Path());
    // The host is a local variable, so the shared pointer gets a deleter that does nothing; the
    // default one would delete an object on the stack. The scope is declared after the host and so
    // ends before it.
    engine::ScopedJavaHost otherInstalled(std::shared_ptr<nativeplugin::PluginHost>(&other, [](auto*) {}));
    // The handle was opened under the first host, yet the call must be answered by the one
    // installed now, whose folder has its own id.
    EXPECT_NE(analytics.CallStatic<std::string>("ZuAppsflyerGetUserID"), id);
}

TEST_F(AnalyticsTest, ADamagedIdFileIsReplacedByAFreshId) {
    // The running host goes first, so that the id is read from the damaged file by a new host and
    // not from anything the old one holds.
    installed.reset();
    {
        // The inner block closes the stream, which puts the text on disk before the next host
        // starts.
        std::ofstream damaged(folder.Path() / AppsflyerManagerClass::kInstallIdFileName);
        damaged << "not-a-uuid\n";
    }
    StartHost();
    const std::string id = UserId();
    EXPECT_TRUE(engine::DeviceInfo::IsValidIdentifier(id)) << id;
    // The restart shows that the replacement was stored; an id merely held in memory would differ
    // here.
    StartHost();
    EXPECT_EQ(UserId(), id);
}

// Every call the game makes, once; none may throw.
void CallEverything(engine::JavaClass& analytics) {
    // Consent and init come first, as in a normal session. Each of the four calls tries to log a
    // line, so each meets the obstacle.
    analytics.CallStatic("ZuAppsflyerSetUserConsent", {Value(true)});
    analytics.CallStatic("ZuAppsflyerInit", {Value(kDevKey), Value(false)});
    analytics.CallStatic("ZuAppsflyerLogRichEvent", {Value("e"), Value(int32_t{0}), Value(), Value()});
    analytics.CallStatic("ZuAppsflyerLogPurchase", {Value("K"), Value("S"), Value("R"), Value("USD"), Value("1")});
}

// Something in the place of the analytics files; `outside` must stay as it was.
struct Obstacle {
    const char* label;
    // Runs before the host for that folder is created, so the obstacle is in place from the host's
    // first access.
    std::function<void(const std::filesystem::path& folder, const std::filesystem::path& outside)> plant;
};

TEST_F(AnalyticsTest, FilesThatCannotBeWrittenNeverFailACallAndAreReportedOnce) {
    namespace fs = std::filesystem;
    const Obstacle obstacles[] = {
        {"folders", [](const fs::path& folder, const fs::path&) {
             // A directory cannot be opened for writing as a file, so neither the log nor the id
             // can be stored in this case.
             fs::create_directory(folder / AppsflyerManagerClass::kLogFileName);
             fs::create_directory(folder / AppsflyerManagerClass::kInstallIdFileName);
         }},
        {"linksOutside", [](const fs::path& folder, const fs::path& outside) {
             // A writer that followed the link would append to the outside file, which is compared
             // at the end of the loop.
             fs::create_symlink(outside, folder / AppsflyerManagerClass::kLogFileName);
         }},
        {"fifo", [](const fs::path& folder, const fs::path&) {
             // Opening a FIFO for writing normally blocks until a reader appears, so a careless
             // open would hang here. A failed ASSERT leaves only this lambda, not the whole test.
             ASSERT_EQ(::mkfifo((folder / AppsflyerManagerClass::kLogFileName).c_str(), 0600), 0);
         }},
    };
    for (const Obstacle& obstacle : obstacles) {
        plugintest::TempFolder data;
        plugintest::TempFolder elsewhere;
        const fs::path outside = elsewhere.Path() / "outside.txt";
        { std::ofstream(outside) << "untouched\n"; }
        obstacle.plant(data.Path(), outside);
        // Done by hand because StartHost always uses the fixture's folder, while each obstacle
        // needs a fresh one.
        installed.reset();
        host = std::make_shared<nativeplugin::PluginHost>(data.Path());
        installed = std::make_unique<engine::ScopedJavaHost>(host);
        analytics = engine::JavaClass::Open(AppsflyerManagerClass::kClassName);

        // One capture per obstacle, so the count below belongs to this host alone.
        engine::ScopedLogCapture log;
        EXPECT_NO_THROW(CallEverything(analytics)) << obstacle.label;
        // The second round repeats the failing writes; eight calls in all must still produce a
        // single warning.
        EXPECT_NO_THROW(CallEverything(analytics)) << obstacle.label;
        const std::string id = UserId();
        EXPECT_TRUE(engine::DeviceInfo::IsValidIdentifier(id)) << obstacle.label;
        EXPECT_EQ(UserId(), id) << obstacle.label;  // kept for the run even when it cannot be stored
        const std::vector<engine::LogEntry> entries = log.Entries();
        ASSERT_EQ(entries.size(), 1u) << obstacle.label;
        EXPECT_EQ(entries[0].level, engine::LogLevel::Warning);
        EXPECT_NE(entries[0].message.find("Analytics cannot write"), std::string::npos) << entries[0].message;
        EXPECT_EQ(ReadLines(outside), std::vector<std::string>{"untouched"}) << obstacle.label;
    }
}

TEST_F(AnalyticsTest, PlantedTemporaryLinksCannotRedirectTheInstallId) {
    namespace fs = std::filesystem;
    plugintest::TempFolder elsewhere;
    const fs::path target = elsewhere.Path() / "victim.txt";
    { std::ofstream(target) << "precious\n"; }
    // Links under every name a writer of this process could pick for its temporary file.
    const std::string base = (folder.Path() / AppsflyerManagerClass::kInstallIdFileName).string();
    const std::string pid = std::to_string(::getpid());
    // Two name patterns with 200 numbers each make 400 links; for process 1234 the first pair ends
    // in .tmp1234-0 and .tmp-1234-0.
    for (int n = 0; n < 200; ++n) {
        fs::create_symlink(target, base + ".tmp" + pid + "-" + std::to_string(n));
        fs::create_symlink(target, base + ".tmp-" + pid + "-" + std::to_string(n));
    }
    // The fixture has not asked for an id before, so this call has to create one and store it with
    // the links already in place.
    const std::string id = UserId();
    EXPECT_EQ(ReadLines(target), std::vector<std::string>{"precious"});
    // symlink_status does not follow links, so a link to a regular file would fail this check.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder.Path() / AppsflyerManagerClass::kInstallIdFileName)));
    // After a restart the same id must come back, which shows that it was really stored despite
    // the occupied names.
    StartHost();
    EXPECT_EQ(UserId(), id);
}

TEST_F(AnalyticsTest, AnIdFileThatIsAFifoIsReplacedWithoutBlocking) {
    installed.reset();
    const std::filesystem::path idFile = folder.Path() / AppsflyerManagerClass::kInstallIdFileName;
    // mkfifo fails if the path already exists, so this relies on no id having been written yet.
    ASSERT_EQ(::mkfifo(idFile.c_str(), 0600), 0);
    StartHost();
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here; a blocking
    // read would show as a test that never ends.
    const std::string id = UserId();
    EXPECT_TRUE(engine::DeviceInfo::IsValidIdentifier(id)) << id;
    // The id file must now be a regular file itself, which lets the next host read the same id
    // back.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(idFile)));
    StartHost();
    EXPECT_EQ(UserId(), id);
}

}  // namespace
