// engine/platform/PreferencesStore.cpp - the store's state and its background writer
//
// One mutex guards the entries and the writer's bookkeeping. Each change bumps `generation`;
// `savedGeneration` is the generation of the last successful write (or of the load). The writer
// sleeps until a change arrives, waits the hold-back delay if one is set (none by default; Save
// cuts it short), copies the entries, writes the copy without holding the mutex and records the
// outcome. Changes made while a write runs wait for it and go out together in the next write, so
// an idle writer puts a change on disk within one write's time. Save() waits until the generation
// it saw is saved or a write of it has failed. A store that could not be read when it was opened
// is never written over (`keptReason` says why).
//
// Built without threads (SNOWPAINT_NO_THREADS, the browser build) there is no writer: a change
// asks the main-thread queue for one write at the start of the next frame, and Save and
// SaveSoon write on the calling thread.
#include "engine/platform/PreferencesStore.h"

#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/core/MainThreadQueue.h"
#include "engine/platform/DataFolders.h"
#include "engine/platform/Log.h"
#include "engine/platform/PreferencesFile.h"

namespace engine {

namespace fs = std::filesystem;

#ifndef SNOWPAINT_NO_THREADS
#define SNOWPAINT_NO_THREADS 0
#endif

namespace {

// Everything the store keeps.
struct StoreState {
    std::mutex mutex;
    std::condition_variable wakeWriter;   // a change, an urgent request or stop
    std::condition_variable writeDone;    // a write finished
    fs::path file;                        // the store's file; empty until opened
    PreferenceEntries entries;
    uint64_t generation = 0;              // bumped by every change
    uint64_t savedGeneration = 0;         // generation on disk
    uint64_t startedWrites = 0;           // serial number of the last write begun
    uint64_t lastFailedWrite = 0;         // serial number of the last write that failed
    bool pending = false;                 // a change waits for the writer
    bool urgent = false;                  // write without the hold-back delay
    bool stopping = false;                // Shutdown asked the writer to finish
    std::string keptReason;               // non-empty: the file could not be read and is kept as it is
    bool keptReported = false;            // the refused write has been logged
    std::chrono::milliseconds delay{0};
    std::thread writer;
    bool writerStarted = false;
    bool exitHandlerInstalled = false;
};

// The one state, never destroyed (the exit handler and late loggers may still use it).
StoreState& State() {
    static StoreState* state = new StoreState();
    return *state;
}

// Loads `file` into the state (lock held).
void LoadLocked(StoreState& state, const fs::path& file) {
    std::string reason;
    fs::path setAside;
    PreferencesFile::ReadStatus status = PreferencesFile::Read(file, state.entries, reason, setAside);
    state.keptReason.clear();
    state.keptReported = false;
    if (status == PreferencesFile::ReadStatus::SetAside) {
        std::string where = setAside.empty() ? std::string("it could not be moved aside")
                                             : "it was moved to " + setAside.string();
        Log::Warning("The preferences store " + file.string() + " could not be read (" + reason + "); " + where +
                     " and the game starts with empty preferences.");
    } else if (status == PreferencesFile::ReadStatus::Unreadable) {
        state.keptReason = reason;
        Log::Warning("The preferences store " + file.string() + " exists but cannot be read (" + reason +
                     "). It is not damaged and is kept as it is: the game starts with empty preferences and "
                     "saves nothing over it, so progress made now is not kept. Make the file readable again "
                     "to continue from the stored level.");
    }
    state.file = file;
    state.savedGeneration = state.generation;
    state.pending = false;
}

// Opens the player's data folder on first use (lock held).
void EnsureOpenLocked(StoreState& state) {
    if (state.file.empty()) LoadLocked(state, DataFolders::PlayerDataFolder() / PreferencesStore::kFileName);
}

// Writes the current entries now on the calling thread (lock held, released during the write).
// Over a store that could not be read nothing is written; that counts as a failed write.
void WriteLocked(StoreState& state, std::unique_lock<std::mutex>& lock) {
    if (!state.keptReason.empty()) {
        if (!state.keptReported)
            Log::Error("The preferences store could not be saved: " + state.file.string() +
                       " could not be read when it was opened (" + state.keptReason +
                       ") and is kept unchanged, so this run's changes are not written.");
        state.keptReported = true;
        state.lastFailedWrite = ++state.startedWrites;
        state.writeDone.notify_all();
        return;
    }
    PreferenceEntries snapshot = state.entries;
    const uint64_t generation = state.generation;
    const uint64_t serial = ++state.startedWrites;
    const fs::path file = state.file;
    lock.unlock();
    std::string error;
    const bool ok = PreferencesFile::Write(file, snapshot, error);
    if (!ok) Log::Error("The preferences store could not be saved: " + error);
    lock.lock();
    if (ok && generation > state.savedGeneration) state.savedGeneration = generation;
    if (!ok) state.lastFailedWrite = serial;
    state.writeDone.notify_all();
}

// The writer thread: wait for a change (and the hold-back delay, when set), snapshot, write,
// report; on stop, write what is left and end.
void WriterLoop() {
    StoreState& state = State();
    std::unique_lock lock(state.mutex);
    while (true) {
        state.wakeWriter.wait(lock, [&] { return state.pending || state.urgent || state.stopping; });
        if (!state.urgent && !state.stopping && state.delay.count() > 0)
            state.wakeWriter.wait_for(lock, state.delay, [&] { return state.urgent || state.stopping; });
        state.pending = false;
        state.urgent = false;
        if (state.generation != state.savedGeneration && !state.file.empty()) WriteLocked(state, lock);
        else state.writeDone.notify_all();
        if (state.stopping && !state.pending && !state.urgent) return;
    }
}

// Saves what is pending when the process exits normally.
void ShutdownAtExit() { PreferencesStore::Shutdown(); }

// Starts the writer on first need (lock held); none starts while Shutdown is stopping one,
// and none ever without threads (false: the caller writes or schedules the write itself).
bool EnsureWriterLocked(StoreState& state) {
    if (state.stopping) return false;
#if SNOWPAINT_NO_THREADS
    if (!state.exitHandlerInstalled) std::atexit(ShutdownAtExit);
    state.exitHandlerInstalled = true;
    return false;
#endif
    if (!state.writerStarted) {
        state.writerStarted = true;
        state.writer = std::thread(WriterLoop);
        if (!state.exitHandlerInstalled) std::atexit(ShutdownAtExit);
        state.exitHandlerInstalled = true;
    }
    return true;
}

// Without a writer: a write of everything changed so far at the next frame's start. Every
// change asks (a later ask finds nothing left to write), so a dropped queue loses no write.
void ScheduleInlineWrite() {
    MainThreadQueue::Post([] { PreferencesStore::Save(); });
}

// Records a change and lets the writer know (lock held).
void ChangedLocked(StoreState& state) {
    ++state.generation;
    state.pending = true;
    if (EnsureWriterLocked(state)) state.wakeWriter.notify_one();
    else if (SNOWPAINT_NO_THREADS && !state.stopping) ScheduleInlineWrite();
}

// Stores a value unless the key already holds exactly it (floats compared bit for bit).
void Put(const std::string& key, PreferenceValue value) {
    StoreState& state = State();
    std::lock_guard lock(state.mutex);
    EnsureOpenLocked(state);
    auto found = state.entries.find(key);
    if (found != state.entries.end() && found->second.index() == value.index()) {
        const float* a = std::get_if<float>(&found->second);
        const float* b = std::get_if<float>(&value);
        bool same = (a != nullptr) ? std::memcmp(a, b, sizeof(float)) == 0 : found->second == value;
        if (same) return;
    }
    state.entries[key] = std::move(value);
    ChangedLocked(state);
}

// The entry's value when it holds kind T.
template <typename T>
T Get(const std::string& key, const T& defaultValue) {
    StoreState& state = State();
    std::lock_guard lock(state.mutex);
    EnsureOpenLocked(state);
    auto found = state.entries.find(key);
    if (found == state.entries.end()) return defaultValue;
    const T* value = std::get_if<T>(&found->second);
    return value != nullptr ? *value : defaultValue;
}

}  // namespace

// Flushes the current store, then switches to the folder's store.
void PreferencesStore::Open(const fs::path& folder) {
    Save();
    StoreState& state = State();
    std::lock_guard lock(state.mutex);
    std::error_code error;
    fs::create_directories(folder, error);
    LoadLocked(state, folder / kFileName);
}

// The store's file (opening the default folder if needed).
fs::path PreferencesStore::FilePath() {
    StoreState& state = State();
    std::lock_guard lock(state.mutex);
    EnsureOpenLocked(state);
    return state.file;
}

void PreferencesStore::SetInt(const std::string& key, int32_t value) { Put(key, value); }
void PreferencesStore::SetFloat(const std::string& key, float value) { Put(key, value); }
void PreferencesStore::SetString(const std::string& key, const std::string& value) { Put(key, value); }

// The integer entry, or the default.
int32_t PreferencesStore::GetInt(const std::string& key, int32_t defaultValue) { return Get<int32_t>(key, defaultValue); }

// The float entry, or the default.
float PreferencesStore::GetFloat(const std::string& key, float defaultValue) { return Get<float>(key, defaultValue); }

// The string entry, or the default.
std::string PreferencesStore::GetString(const std::string& key, const std::string& defaultValue) {
    return Get<std::string>(key, defaultValue);
}

// Whether any entry has the key.
bool PreferencesStore::HasKey(const std::string& key) {
    StoreState& state = State();
    std::lock_guard lock(state.mutex);
    EnsureOpenLocked(state);
    return state.entries.count(key) != 0;
}

// Removes one entry.
void PreferencesStore::DeleteKey(const std::string& key) {
    StoreState& state = State();
    std::lock_guard lock(state.mutex);
    EnsureOpenLocked(state);
    if (state.entries.erase(key) != 0) ChangedLocked(state);
}

// Removes every entry.
void PreferencesStore::DeleteAll() {
    StoreState& state = State();
    std::lock_guard lock(state.mutex);
    EnsureOpenLocked(state);
    if (state.entries.empty()) return;
    state.entries.clear();
    ChangedLocked(state);
}

// Has the writer write now and waits for the outcome: every write begun after this request
// holds at least the generation seen here, so its failure is this save's failure. While
// Shutdown is stopping the writer, the calling thread writes.
bool PreferencesStore::Save() {
    StoreState& state = State();
    std::unique_lock lock(state.mutex);
    if (state.file.empty() || state.generation == state.savedGeneration) return true;
    const uint64_t target = state.generation;
    if (!EnsureWriterLocked(state)) {
        WriteLocked(state, lock);
        return state.savedGeneration >= target;
    }
    const uint64_t requested = state.startedWrites;
    state.urgent = true;
    state.wakeWriter.notify_one();
    state.writeDone.wait(lock, [&] { return state.savedGeneration >= target || state.lastFailedWrite > requested; });
    return state.savedGeneration >= target;
}

// Asks for a write without waiting.
void PreferencesStore::SaveSoon() {
    StoreState& state = State();
    std::unique_lock lock(state.mutex);
    if (state.file.empty() || state.generation == state.savedGeneration) return;
    if (!EnsureWriterLocked(state)) {
        if (SNOWPAINT_NO_THREADS) WriteLocked(state, lock);
        return;
    }
    state.urgent = true;
    state.wakeWriter.notify_one();
}

// Sets how long later changes are held back before they are written.
void PreferencesStore::SetAutoSaveDelay(std::chrono::milliseconds delay) {
    StoreState& state = State();
    std::lock_guard lock(state.mutex);
    state.delay = delay;
}

// Lets the writer write what is pending and waits for it to end. A later change starts a new
// writer (so the store keeps working if anything still runs during exit).
void PreferencesStore::Shutdown() {
    // Without threads there is no writer to stop: what is pending is written here.
    if (SNOWPAINT_NO_THREADS) {
        Save();
        return;
    }
    StoreState& state = State();
    std::thread writer;
    {
        std::lock_guard lock(state.mutex);
        if (state.stopping || !state.writerStarted) return;
        state.stopping = true;
        state.wakeWriter.notify_one();
        writer = std::move(state.writer);
    }
    writer.join();
    std::lock_guard lock(state.mutex);
    state.stopping = false;
    state.writerStarted = false;
    if (state.pending && EnsureWriterLocked(state)) state.wakeWriter.notify_one();
}

}  // namespace engine
