// engine/platform/FileLoader.cpp - address resolution, reading, and the worker thread
#include "engine/platform/FileLoader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <thread>

#include "engine/core/MainThreadQueue.h"
#include "engine/platform/DataFile.h"
#include "engine/platform/DataFolders.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kFilePrefix = "file://";
constexpr std::string_view kJarPrefix = "jar:";

// Why a path is refused, or empty when it is acceptable.
std::string RefusalOf(const std::string& path, bool mustBeAbsolute) {
    if (path.empty()) return "empty path";
    if (path.find('\0') != std::string::npos) return "NUL character";
    if (mustBeAbsolute && path.front() != '/') return "not an absolute path";
    for (const fs::path& part : fs::path(path))
        if (part == "." || part == "..") return "'.' and '..' are not allowed";
    return std::string();
}

// One worker thread runs every asynchronous load, in order. Built without threads
// (SNOWPAINT_NO_THREADS) the caller runs the load at once; its completion handlers still
// arrive through the main-thread queue.
class LoadWorker {
public:
    static LoadWorker& Instance() {
        static LoadWorker* worker = new LoadWorker();  // never destroyed: late requests stay safe
        return *worker;
    }

    void Enqueue(std::function<void()> job) {
#if SNOWPAINT_NO_THREADS
        job();
        return;
#endif
        std::lock_guard lock(mutex);
        queue.push_back(std::move(job));
        if (!thread.joinable()) thread = std::thread([this] { Run(); });
        wake.notify_one();
    }

private:
    void Run() {
        std::unique_lock lock(mutex);
        while (true) {
            wake.wait(lock, [&] { return !queue.empty(); });
            std::function<void()> job = std::move(queue.front());
            queue.pop_front();
            lock.unlock();
            job();
            lock.lock();
        }
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> queue;
    std::thread thread;
};

}  // namespace

// The bytes (empty until done).
const std::vector<uint8_t>& LoadRequest::Bytes() const {
    static const std::vector<uint8_t> none;
    return IsDone() ? result.bytes : none;
}

std::string LoadRequest::Text() const { return IsDone() ? result.Text() : std::string(); }

const std::string& LoadRequest::Error() const {
    static const std::string none;
    return IsDone() ? result.error : none;
}

// Polls: loads are short, and this is how callers that must block on a load wait.
void LoadRequest::Wait() const {
    while (!IsDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Adds a completion handler; a request already done posts it at once.
void LoadRequest::OnCompleted(std::function<void(const LoadRequest&)> handler) {
    std::lock_guard lock(mutex);
    if (!IsDone()) {
        handlers.push_back(std::move(handler));
        return;
    }
    MainThreadQueue::Post([self = shared_from_this(), handler = std::move(handler)] { handler(*self); });
}

// Publishes the result, then hands the handlers to the main thread.
void LoadRequest::Complete(LoadResult loaded) {
    std::vector<std::function<void(const LoadRequest&)>> waiting;
    {
        std::lock_guard lock(mutex);
        result = std::move(loaded);
        done.store(true, std::memory_order_release);
        waiting.swap(handlers);
    }
    // Each posted call keeps the request alive until it has run.
    std::shared_ptr<LoadRequest> self = shared_from_this();
    for (auto& handler : waiting) MainThreadQueue::Post([self, handler = std::move(handler)] { handler(*self); });
}

// "file://" and "jar:" addresses to local paths.
std::optional<fs::path> FileLoader::ResolvePath(const std::string& address, std::string& error) {
    std::string_view rest(address);
    const bool jar = rest.substr(0, kJarPrefix.size()) == kJarPrefix;
    if (jar) rest.remove_prefix(kJarPrefix.size());
    if (rest.substr(0, kFilePrefix.size()) != kFilePrefix) {
        error = "Unsupported address: " + address + " (only file:// and jar: are supported)";
        return std::nullopt;
    }
    rest.remove_prefix(kFilePrefix.size());
    std::string path(rest);
    if (jar) {
        const size_t bang = path.find("!/");
        if (bang != std::string::npos) {
            std::string entry = path.substr(bang + 2);
            if (entry.rfind("assets/", 0) == 0) entry.erase(0, 7);
            if (std::string why = RefusalOf(entry, false); !why.empty() || entry.front() == '/') {
                error = "Refused path: " + entry + " (" + (why.empty() ? "absolute entry" : why) + ")";
                return std::nullopt;
            }
            return DataFolders::ReadOnlyDataFolder() / entry;
        }
    }
    if (std::string why = RefusalOf(path, true); !why.empty()) {
        error = "Refused path: " + path + " (" + why + ")";
        return std::nullopt;
    }
    return fs::path(path);
}

// Reads the whole file the address names. The file is opened without blocking and must be a
// regular file, so a FIFO or a device under the name is refused instead of hanging the load.
LoadResult FileLoader::Load(const std::string& address) {
    LoadResult result;
    std::optional<fs::path> path = ResolvePath(address, result.error);
    if (!path) return result;
    DataFile::ReadStatus status = DataFile::ReadStatus::Read;
    std::string why;
    FileDescriptor in = DataFile::OpenForReading(*path, status, why);
    if (status == DataFile::ReadStatus::Missing) {
        result.error = "File not found: " + path->string();
        return result;
    }
    if (status == DataFile::ReadStatus::NotRegular) {
        std::error_code error;
        const bool folder = fs::is_directory(*path, error);
        result.error = "Cannot read " + path->string() + (folder ? ": it is a folder" : ": it is not a regular file");
        return result;
    }
    if (!in.IsOpen()) {
        result.error = "Cannot read " + path->string() + ": " + why.substr(why.rfind(": ") + 2);
        return result;
    }
    struct stat info {};
    if (::fstat(in.Get(), &info) == 0 && info.st_size > 0) result.bytes.reserve(static_cast<size_t>(info.st_size));
    uint8_t buffer[65536];
    while (true) {
        const ssize_t n = ::read(in.Get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.error = "Cannot read " + path->string() + ": " + std::strerror(errno);
            result.bytes.clear();
            return result;
        }
        if (n == 0) break;
        result.bytes.insert(result.bytes.end(), buffer, buffer + n);
    }
    result.ok = true;
    return result;
}

// Queues the load on the worker.
std::shared_ptr<LoadRequest> FileLoader::LoadAsync(const std::string& address) {
    auto request = std::make_shared<LoadRequest>(address);
    LoadWorker::Instance().Enqueue([request] { request->Complete(Load(request->Address())); });
    return request;
}

}  // namespace engine
