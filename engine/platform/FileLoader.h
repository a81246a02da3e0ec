// engine/platform/FileLoader.h - loading bytes from "file://" and "jar:" addresses
//
// Addresses:
//   file://<absolute path>              the file at that path
//   jar:file://<archive>!/<entry>       on a phone, an entry of the application package; on the
//                                       desktop <entry> is read from the read-only data folder
//                                       (a leading "assets/" component, the package's folder for
//                                       that content, is dropped); <archive> is not opened
//   jar:file://<absolute path>          (no "!/") the desktop's read-only folder is a plain
//                                       folder, so this reads the file at that path
// No percent-decoding is done. Paths with "." or ".." components and relative paths are refused.
// Failures give an error text: "File not found: <path>", "Unsupported address: <address> (only
// file:// and jar: are supported)", "Refused path: <path> (<why>)", "Cannot read <path>: <why>".
//
// Load is synchronous. LoadAsync returns a request that a worker thread completes: IsDone turns
// true from the worker (so a caller may also poll from any thread), and the completion handlers
// run on the main thread through the MainThreadQueue at the next frame.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The outcome of a load: bytes, or an error text.
struct LoadResult {
    bool ok = false;                 // true when the bytes were read
    std::vector<uint8_t> bytes;      // the file's bytes
    std::string error;               // why it failed, empty on success
    std::string Text() const { return std::string(bytes.begin(), bytes.end()); }  // the bytes as UTF-8
};

// An asynchronous load in progress.
class LoadRequest : public std::enable_shared_from_this<LoadRequest> {
public:
    explicit LoadRequest(std::string address) : address(std::move(address)) {}

    const std::string& Address() const { return address; }
    bool IsDone() const { return done.load(std::memory_order_acquire); }
    const std::vector<uint8_t>& Bytes() const;       // empty until done
    std::string Text() const;                        // the bytes as text
    const std::string& Error() const;                // empty unless it failed
    bool Succeeded() const { return IsDone() && Error().empty(); }
    void Wait() const;                               // blocks until done, polling every millisecond
    // Runs on the main thread once done (at once, via the queue, when already done).
    void OnCompleted(std::function<void(const LoadRequest&)> handler);

private:
    friend class FileLoader;
    void Complete(LoadResult result);                // worker thread

    std::string address;
    LoadResult result;
    std::atomic<bool> done{false};
    mutable std::mutex mutex;                         // guards handlers and the wait
    std::vector<std::function<void(const LoadRequest&)>> handlers;
};

class FileLoader {
public:
    static LoadResult Load(const std::string& address);                       // synchronous
    static std::shared_ptr<LoadRequest> LoadAsync(const std::string& address); // on a worker thread
    // The local file an address names, or nothing with the error text set.
    static std::optional<std::filesystem::path> ResolvePath(const std::string& address, std::string& error);
};

}  // namespace engine
