// tests/support/RecordingPlugin.h - a fake native plugin that records calls and answers as told
//
// Install it in the bridge for a test (engine::ScopedJavaHost host(plugin)). Every static call
// is recorded with its class, method, expected result, arguments and thread. A class exists
// once the test adds it or gives it an answer; opening any other class fails as a missing class.
// Per method the test gives a value, an error or a function; a method without an answer takes
// void calls and fails typed ones, or fails every call in a class marked RejectUnanswered
// (a missing method).
//
// The plugin has its own thread, like the phone's plugin: CallBack runs a proxy's "OnCallback"
// there and waits for it (its errors are rethrown to the test), PostCallBack queues one
// without waiting, WaitIdle waits for the queue and rethrows the first error of posted calls.
#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/java/JavaClassProvider.h"
#include "engine/java/JavaProxy.h"

namespace testsupport {

class RecordingPlugin : public engine::JavaClassProvider {
public:
    // One recorded static call.
    struct Call {
        std::string className;            // full Java class name
        std::string method;               // method name
        engine::JavaResult result;        // the result kind the caller asked for
        engine::JavaArgs args;            // the arguments as passed
        std::thread::id thread;           // the calling thread

        std::optional<std::string> StringAt(size_t index) const;                // nullopt for null
        bool BoolAt(size_t index) const;
        int32_t IntAt(size_t index) const;
        int64_t LongAt(size_t index) const;
        std::optional<std::vector<std::string>> StringArrayAt(size_t index) const;  // nullopt for null
        std::shared_ptr<engine::JavaProxy> ProxyAt(size_t index) const;         // nullptr for null
        bool IsNullAt(size_t index) const;
    };
    using Responder = std::function<runtime::Value(const Call& call)>;

    RecordingPlugin();
    ~RecordingPlugin() override;
    RecordingPlugin(const RecordingPlugin&) = delete;
    RecordingPlugin& operator=(const RecordingPlugin&) = delete;

    // ---- What the plugin has and answers ---------------------------------------------------------
    void AddClass(const std::string& className);                                  // accepts every call
    void RejectUnanswered(const std::string& className);                          // unanswered = missing
    void Answer(const std::string& className, const std::string& method, runtime::Value result);
    void Fail(const std::string& className, const std::string& method, const std::string& message);
    void AnswerWith(const std::string& className, const std::string& method, Responder responder);
    void SetStatic(const std::string& className, const std::string& field, runtime::Value value);

    // ---- What happened ---------------------------------------------------------------------------
    std::vector<Call> Calls() const;                                  // every call, in order
    std::vector<Call> CallsTo(const std::string& method) const;       // calls of one method, in order
    Call LastCall(const std::string& method) const;                  // std::logic_error when none
    int OpenCount(const std::string& className) const;                // successful opens of the class
    void ClearCalls();                                                // forgets calls and opens

    // ---- The plugin's thread ---------------------------------------------------------------------
    void CallBack(const std::shared_ptr<engine::JavaProxy>& proxy, engine::JavaArgs args);
    void PostCallBack(const std::shared_ptr<engine::JavaProxy>& proxy, engine::JavaArgs args);
    void WaitIdle();
    std::thread::id PluginThreadId() const { return threadId; }

    std::shared_ptr<engine::JavaClassEndpoint> FindClass(const std::string& name) override;

private:
    struct Core;                                   // records and answers, shared with the classes
    class RecordingClass;                          // one class as the bridge sees it

    void Post(std::function<void()> work);         // queues work for the plugin thread
    void Run();                                    // the plugin thread's loop

    std::shared_ptr<Core> core;
    std::mutex queueMutex;                         // guards the four below
    std::condition_variable queueChanged;
    std::deque<std::function<void()>> queue;
    bool busy = false;
    bool stopping = false;
    std::exception_ptr firstError;                 // of a posted callback; guarded by queueMutex
    std::thread worker;                            // started last
    std::thread::id threadId;
};

}  // namespace testsupport
