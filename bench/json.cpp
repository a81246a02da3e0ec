// The JSON reader and writer beside the reference library (nlohmann-json) and, for scale, a
// SIMD parser (simdjson), on three public benchmark files: twitter.json (text and unicode
// heavy), citm_catalog.json (many small objects and integers), canada.json (numbers).
//
// Read/<file>, Write/<file>: the universal object type (MiniJSON) against nlohmann::json's
// parse and dump of the same text; SimdParse/<file>: simdjson's DOM parse. ReadTyped/twitter:
// the tweets read into registered classes. Throughput is reported as MB/s of the input text.
// Compare medians: --benchmark_repetitions=5 --benchmark_report_aggregates_only=true.
//
// Data: bench/data/json of the source tree; another folder with --json_data=PATH or the
// SNOWPAINT_JSON_DATA environment variable. Files that are absent are skipped.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <simdjson.h>
#include <sstream>
#include <string>
#include <vector>

#include "framework/storage/Json.h"
#include "runtime/TypeRegistry.h"

// ---- Registered classes for twitter.json --------------------------------------------------------

namespace twitter {

// The reader reaches these members through the RUNTIME_TYPE block of the same class further down,
// which ties a JSON key to a member pointer. A new member therefore needs a Field line there too.
struct Metadata {
    std::string result_type;
    std::string iso_language_code;
};

struct User {
    // Ids are 64 bits wide because an int32_t ends at 2147483647, which ids of this service
    // exceed; the counters below make do with 32 bits.
    int64_t id = 0;
    std::string id_str;
    std::string name;
    std::string screen_name;
    std::string location;
    std::string description;
    // The trailing underscore is there because protected is a C++ keyword; the registration below
    // maps the JSON key "protected" to this member.
    bool protected_ = false;
    int32_t followers_count = 0;
    int32_t friends_count = 0;
    int32_t listed_count = 0;
    std::string created_at;
    int32_t favourites_count = 0;
    bool verified = false;
    int32_t statuses_count = 0;
    std::string lang;
    std::string profile_image_url;
    bool following = false;
};

struct Hashtag {
    std::string text;
    // A vector rather than a pair of integers, so the JSON array is read as a list and costs an
    // allocation of its own per hashtag.
    std::vector<int32_t> indices;
};

struct Mention {
    std::string screen_name;
    std::string name;
    int64_t id = 0;
    std::string id_str;
    std::vector<int32_t> indices;
};

// Holds two lists of small objects, which makes nested arrays of registered classes part of the
// measured work.
struct Entities {
    std::vector<Hashtag> hashtags;
    std::vector<Mention> user_mentions;
};

// One tweet. It combines nested objects by value, an optional string and a pointer to its own
// type, so a typed read goes through several kinds of member.
struct Status {
    Metadata metadata;
    std::string created_at;
    int64_t id = 0;
    std::string id_str;
    std::string text;
    std::string source;
    bool truncated = false;
    // The optional can tell a tweet that replies to nobody from one whose name is an empty string.
    std::optional<std::string> in_reply_to_screen_name;
    User user;
    // Has to be a pointer: Status is still incomplete here, and a class cannot contain itself by
    // value. A null pointer stands for a tweet that is not a retweet.
    std::shared_ptr<Status> retweeted_status;
    int32_t retweet_count = 0;
    int32_t favorite_count = 0;
    Entities entities;
    bool favorited = false;
    bool retweeted = false;
    std::string lang;
};

struct SearchMetadata {
    double completed_in = 0;
    int64_t max_id = 0;
    std::string max_id_str;
    std::string next_results;
    std::string query;
    int32_t count = 0;
};

// The root of the typed read: ReadTyped asks for this class, and the other classes are reached
// through its two members.
struct Timeline {
    std::vector<Status> statuses;
    SearchMetadata search_metadata;
};

}  // namespace twitter

// The strings given to Field are the keys as spelled in twitter.json, so renaming a C++ member is
// harmless while changing a string breaks the match with the data.
RUNTIME_TYPE(twitter::Metadata, "twitter.Metadata") {
    type.Field("result_type", &twitter::Metadata::result_type);
    type.Field("iso_language_code", &twitter::Metadata::iso_language_code);
}

RUNTIME_TYPE(twitter::User, "twitter.User") {
    using twitter::User;
    type.Field("id", &User::id);
    type.Field("id_str", &User::id_str);
    type.Field("name", &User::name);
    type.Field("screen_name", &User::screen_name);
    type.Field("location", &User::location);
    type.Field("description", &User::description);
    // The one key in this class that differs from its member's name.
    type.Field("protected", &User::protected_);
    type.Field("followers_count", &User::followers_count);
    type.Field("friends_count", &User::friends_count);
    type.Field("listed_count", &User::listed_count);
    type.Field("created_at", &User::created_at);
    type.Field("favourites_count", &User::favourites_count);
    type.Field("verified", &User::verified);
    type.Field("statuses_count", &User::statuses_count);
    type.Field("lang", &User::lang);
    type.Field("profile_image_url", &User::profile_image_url);
    type.Field("following", &User::following);
}

RUNTIME_TYPE(twitter::Hashtag, "twitter.Hashtag") {
    type.Field("text", &twitter::Hashtag::text);
    type.Field("indices", &twitter::Hashtag::indices);
}

RUNTIME_TYPE(twitter::Mention, "twitter.Mention") {
    using twitter::Mention;
    type.Field("screen_name", &Mention::screen_name);
    type.Field("name", &Mention::name);
    type.Field("id", &Mention::id);
    type.Field("id_str", &Mention::id_str);
    type.Field("indices", &Mention::indices);
}

RUNTIME_TYPE(twitter::Entities, "twitter.Entities") {
    type.Field("hashtags", &twitter::Entities::hashtags);
    type.Field("user_mentions", &twitter::Entities::user_mentions);
}

RUNTIME_TYPE(twitter::Status, "twitter.Status") {
    using twitter::Status;
    type.Field("metadata", &Status::metadata);
    type.Field("created_at", &Status::created_at);
    type.Field("id", &Status::id);
    type.Field("id_str", &Status::id_str);
    type.Field("text", &Status::text);
    type.Field("source", &Status::source);
    type.Field("truncated", &Status::truncated);
    type.Field("in_reply_to_screen_name", &Status::in_reply_to_screen_name);
    type.Field("user", &Status::user);
    // Registers a pointer to the class being registered, so the nesting depth is set by the data
    // and not by the type.
    type.Field("retweeted_status", &Status::retweeted_status);
    type.Field("retweet_count", &Status::retweet_count);
    type.Field("favorite_count", &Status::favorite_count);
    type.Field("entities", &Status::entities);
    type.Field("favorited", &Status::favorited);
    type.Field("retweeted", &Status::retweeted);
    type.Field("lang", &Status::lang);
}

RUNTIME_TYPE(twitter::SearchMetadata, "twitter.SearchMetadata") {
    using twitter::SearchMetadata;
    type.Field("completed_in", &SearchMetadata::completed_in);
    type.Field("max_id", &SearchMetadata::max_id);
    type.Field("max_id_str", &SearchMetadata::max_id_str);
    type.Field("next_results", &SearchMetadata::next_results);
    type.Field("query", &SearchMetadata::query);
    type.Field("count", &SearchMetadata::count);
}

RUNTIME_TYPE(twitter::Timeline, "twitter.Timeline") {
    type.Field("statuses", &twitter::Timeline::statuses);
    type.Field("search_metadata", &twitter::Timeline::search_metadata);
}

namespace {

using MiniJSON::Json;
using runtime::Value;

// The whole file, or nothing when it cannot be read.
std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    // Binary mode keeps the bytes as they are on disk, with no line-end translation, so the size
    // used for the throughput is the file's size.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    // An empty file inserts no characters, which sets the failbit of text, yet str() still returns
    // an empty string. Such a file counts as read; nullopt is left for one that cannot be opened.
    text << in.rdbuf();
    return text.str();
}

// Reads as the universal object type.
void Read(benchmark::State& state, const std::string* text) {
    // The value is created and destroyed inside the loop, so the time includes freeing the object
    // tree as well as building it.
    for (auto _ : state) {
        Value value = Json::Deserialize(*text, runtime::TypeOf<Value>());
        benchmark::DoNotOptimize(value);
    }
    // Total bytes are passes times text size: 10 passes over 1000 bytes report 10000 bytes, which
    // the library divides by the elapsed time.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text->size()));
}

// Writes what was read as the universal object type.
void Write(benchmark::State& state, const std::string* text) {
    // Parsed once before the loop, so that the timing covers Serialize alone.
    const Value value = Json::Deserialize(*text, runtime::TypeOf<Value>());
    for (auto _ : state) {
        std::string written = Json::Serialize(value);
        benchmark::DoNotOptimize(written);
    }
    // Counts the input text and not the length of written, so Write and ReferenceWrite share one
    // measure even if their outputs differ in length.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text->size()));
}

// Reads the tweets into registered classes.
void ReadTyped(benchmark::State& state, const std::string* text) {
    for (auto _ : state) {
        Value value = Json::Deserialize(*text, runtime::TypeOf<twitter::Timeline>());
        benchmark::DoNotOptimize(value);
    }
    // A separate read after the timed loop, so the check costs no measured time. Any count other
    // than 100 tweets turns the result into an error, because the speed of an incomplete read
    // would mean nothing.
    if (Json::Deserialize<twitter::Timeline>(*text).statuses.size() != 100) state.SkipWithError("not read");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text->size()));
}

// The reference library's parse.
void ReferenceRead(benchmark::State& state, const std::string* text) {
    for (auto _ : state) {
        nlohmann::json value = nlohmann::json::parse(*text);
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text->size()));
}

// The reference library's compact dump.
void ReferenceWrite(benchmark::State& state, const std::string* text) {
    const nlohmann::json value = nlohmann::json::parse(*text);
    for (auto _ : state) {
        std::string written = value.dump();
        benchmark::DoNotOptimize(written);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text->size()));
}

// simdjson's DOM parse, for scale.
void SimdParse(benchmark::State& state, const std::string* text) {
    // Declared outside the loop so its buffers are reused from pass to pass. The parsed element
    // points into the parser's memory and is valid until the next parse.
    simdjson::dom::parser parser;
    // simdjson may read a little past the end of the text, so it needs a padded copy; making it
    // here keeps the copying out of the timing.
    const simdjson::padded_string padded(*text);
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(padded).get(root) != simdjson::SUCCESS) {
            state.SkipWithError("simdjson refused the text");
            // SkipWithError does not leave the loop by itself.
            break;
        }
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text->size()));
}

// The data folder: --json_data=PATH, then SNOWPAINT_JSON_DATA, then the source tree's copy.
std::filesystem::path DataFolder(int& argc, char** argv) {
    // The sources are applied from weakest to strongest, each overwriting folder: source tree,
    // then environment, then command line.
    std::filesystem::path folder = std::filesystem::path(SNOWPAINT_SOURCE_DIR) / "bench/data/json";
    if (const char* fromEnvironment = std::getenv("SNOWPAINT_JSON_DATA")) folder = fromEnvironment;
    // Compacts argv in place, starting after the program name. From {bench, --json_data=/d,
    // --benchmark_filter=Read} the filter moves to slot 1 and argc drops from 3 to 2.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // rfind from position 0 can match only at the start, so this is a prefix test. If the
        // option is repeated, the last one wins.
        if (argument.rfind("--json_data=", 0) == 0) folder = argument.substr(std::strlen("--json_data="));
        else argv[kept++] = argv[i];
    }
    argc = kept;
    return folder;
}

}  // namespace

int main(int argc, char** argv) {
    // Must come before benchmark::Initialize and the check for unrecognized arguments, which would
    // otherwise reject --json_data.
    const std::filesystem::path folder = DataFolder(argc, argv);
    // The strings are held by pointer because the benchmarks keep raw addresses: when the vector
    // grows, the unique_ptrs move but the strings stay where they are.
    std::vector<std::unique_ptr<std::string>> texts;  // alive while the benchmarks run
    int registered = 0;
    for (const char* name : {"twitter", "citm_catalog", "canada"}) {
        std::optional<std::string> text = ReadFile(folder / (std::string(name) + ".json"));
        if (!text) {
            std::cerr << "bench_json: " << (folder / (std::string(name) + ".json")).string() << " not found, skipped\n";
            continue;
        }
        texts.push_back(std::make_unique<std::string>(std::move(*text)));
        const std::string* data = texts.back().get();
        const std::string file = name;
        benchmark::RegisterBenchmark(("Read/" + file).c_str(), Read, data)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("ReferenceRead/" + file).c_str(), ReferenceRead, data)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("SimdParse/" + file).c_str(), SimdParse, data)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Write/" + file).c_str(), Write, data)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("ReferenceWrite/" + file).c_str(), ReferenceWrite, data)->Unit(benchmark::kMillisecond);
        // The registered classes describe this file's layout only, so the other two have no typed
        // read.
        if (file == "twitter")
            benchmark::RegisterBenchmark("ReadTyped/twitter", ReadTyped, data)->Unit(benchmark::kMillisecond);
        ++registered;
    }
    if (registered == 0) {
        std::cerr << "bench_json: no data in " << folder.string() << "; nothing to measure\n";
        // Missing data is not a failure: the exit code stays 0 so that a run without the files
        // does not count as broken.
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows from argv; whatever remains beside the program
    // name is a mistyped option and ends the run.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
