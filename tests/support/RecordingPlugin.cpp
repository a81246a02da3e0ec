// tests/support/RecordingPlugin.cpp - the recording fake plugin and its thread

#include "support/RecordingPlugin.h"

#include <future>
#include <stdexcept>

namespace testsupport {

// ---- Call ---------------------------------------------------------------------------------------

// Typed views of one argument; a wrong kind throws runtime::InvalidCastError.
std::optional<std::string> RecordingPlugin::Call::StringAt(size_t index) const {
    return engine::UnboxString(args.at(index));
}
bool RecordingPlugin::Call::BoolAt(size_t index) const { return args.at(index).As<bool>(); }
int32_t RecordingPlugin::Call::IntAt(size_t index) const { return args.at(index).As<int32_t>(); }
int64_t RecordingPlugin::Call::LongAt(size_t index) const { return args.at(index).As<int64_t>(); }
std::optional<std::vector<std::string>> RecordingPlugin::Call::StringArrayAt(size_t index) const {
    return engine::UnboxStringArray(args.at(index));
}
std::shared_ptr<engine::JavaProxy> RecordingPlugin::Call::ProxyAt(size_t index) const {
    return engine::UnboxProxy(args.at(index));
}
bool RecordingPlugin::Call::IsNullAt(size_t index) const { return args.at(index).IsNull(); }

// ---- Core ---------------------------------------------------------------------------------------

struct RecordingPlugin::Core {
    struct ClassState {
        bool rejectUnanswered = false;
        std::map<std::string, Responder> answers;      // by method
        std::map<std::string, runtime::Value> fields;  // by field
    };

    // The answer of a call, or an error as the test asked.
    runtime::Value Answer(Call call) {
        Responder responder;
        bool reject = false;
        {
            std::lock_guard<std::mutex> lock(mutex);
            calls.push_back(call);
            ClassState& state = classes[call.className];
            reject = state.rejectUnanswered;
            auto found = state.answers.find(call.method);
            if (found != state.answers.end()) responder = found->second;
        }
        if (responder) return responder(call);
        if (reject) throw engine::JavaError("Java method not found: " + call.className + "." + call.method);
        if (call.result != engine::JavaResult::Void)
            throw engine::JavaError("RecordingPlugin has no answer for " + call.className + "." + call.method);
        return runtime::Value();
    }

    mutable std::mutex mutex;                          // guards everything below
    std::map<std::string, ClassState> classes;         // the classes that exist
    std::map<std::string, int> opens;                  // successful opens by class
    std::vector<Call> calls;                           // in order
};

// One class as the bridge sees it.
class RecordingPlugin::RecordingClass : public engine::JavaClassEndpoint {
public:
    RecordingClass(std::string name, std::shared_ptr<Core> core) : name(std::move(name)), core(std::move(core)) {}
    const std::string& Name() const override { return name; }
    runtime::Value CallStatic(const std::string& method, engine::JavaResult result,
                              const engine::JavaArgs& arguments) override {
        return core->Answer(Call{name, method, result, arguments, std::this_thread::get_id()});
    }
    runtime::Value GetStatic(const std::string& field) override {
        std::lock_guard<std::mutex> lock(core->mutex);
        const Core::ClassState& state = core->classes[name];
        auto found = state.fields.find(field);
        if (found == state.fields.end()) throw engine::JavaError("Java field not found: " + name + "." + field);
        return found->second;
    }

private:
    std::string name;
    std::shared_ptr<Core> core;
};

// ---- Set-up -------------------------------------------------------------------------------------

// Starts the plugin thread.
RecordingPlugin::RecordingPlugin() : core(std::make_shared<Core>()), worker([this] { Run(); }) {
    threadId = worker.get_id();
}

// Drops queued callbacks and joins the plugin thread.
RecordingPlugin::~RecordingPlugin() {
    {
        std::lock_guard<std::mutex> lock(queueMutex);
        stopping = true;
        queue.clear();
    }
    queueChanged.notify_all();
    worker.join();
}

// A class that takes every call.
void RecordingPlugin::AddClass(const std::string& className) {
    std::lock_guard<std::mutex> lock(core->mutex);
    core->classes[className];
}

// Unanswered methods of the class fail as missing methods.
void RecordingPlugin::RejectUnanswered(const std::string& className) {
    std::lock_guard<std::mutex> lock(core->mutex);
    core->classes[className].rejectUnanswered = true;
}

// The method returns result.
void RecordingPlugin::Answer(const std::string& className, const std::string& method, runtime::Value result) {
    AnswerWith(className, method, [result](const Call&) { return result; });
}

// The method fails with an engine::JavaError of that message.
void RecordingPlugin::Fail(const std::string& className, const std::string& method, const std::string& message) {
    AnswerWith(className, method, [message](const Call&) -> runtime::Value { throw engine::JavaError(message); });
}

// The method runs responder (on the caller's thread) and returns its value.
void RecordingPlugin::AnswerWith(const std::string& className, const std::string& method, Responder responder) {
    std::lock_guard<std::mutex> lock(core->mutex);
    core->classes[className].answers[method] = std::move(responder);
}

// A static field of the class.
void RecordingPlugin::SetStatic(const std::string& className, const std::string& field, runtime::Value value) {
    std::lock_guard<std::mutex> lock(core->mutex);
    core->classes[className].fields[field] = std::move(value);
}

// ---- Records ------------------------------------------------------------------------------------

// Every call so far, in order.
std::vector<RecordingPlugin::Call> RecordingPlugin::Calls() const {
    std::lock_guard<std::mutex> lock(core->mutex);
    return core->calls;
}

// The calls of one method, in order.
std::vector<RecordingPlugin::Call> RecordingPlugin::CallsTo(const std::string& method) const {
    std::vector<Call> found;
    for (const Call& call : Calls())
        if (call.method == method) found.push_back(call);
    return found;
}

// The latest call of a method.
RecordingPlugin::Call RecordingPlugin::LastCall(const std::string& method) const {
    std::vector<Call> found = CallsTo(method);
    if (found.empty()) throw std::logic_error("RecordingPlugin: no call of " + method);
    return found.back();
}

// How often the bridge opened the class.
int RecordingPlugin::OpenCount(const std::string& className) const {
    std::lock_guard<std::mutex> lock(core->mutex);
    auto found = core->opens.find(className);
    return found != core->opens.end() ? found->second : 0;
}

// Forgets the calls and opens so far.
void RecordingPlugin::ClearCalls() {
    std::lock_guard<std::mutex> lock(core->mutex);
    core->calls.clear();
    core->opens.clear();
}

// A class the test made known, counted as one open; nullptr for any other.
std::shared_ptr<engine::JavaClassEndpoint> RecordingPlugin::FindClass(const std::string& name) {
    std::lock_guard<std::mutex> lock(core->mutex);
    if (core->classes.find(name) == core->classes.end()) return nullptr;
    ++core->opens[name];
    return std::make_shared<RecordingClass>(name, core);
}

// ---- The plugin's thread ------------------------------------------------------------------------

// Runs the callback on the plugin thread and waits; its error is rethrown here.
void RecordingPlugin::CallBack(const std::shared_ptr<engine::JavaProxy>& proxy, engine::JavaArgs args) {
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    Post([proxy, args = std::move(args), done] {
        try {
            proxy->Invoke("OnCallback", args);
            done->set_value();
        } catch (...) {
            done->set_exception(std::current_exception());
        }
    });
    finished.get();
}

// Queues the callback; an error is kept for WaitIdle.
void RecordingPlugin::PostCallBack(const std::shared_ptr<engine::JavaProxy>& proxy, engine::JavaArgs args) {
    Post([this, proxy, args = std::move(args)] {
        try {
            proxy->Invoke("OnCallback", args);
        } catch (...) {
            std::lock_guard<std::mutex> lock(queueMutex);
            if (!firstError) firstError = std::current_exception();
        }
    });
}

// Waits until the queue is empty, then rethrows the first error of a posted callback.
void RecordingPlugin::WaitIdle() {
    std::exception_ptr error;
    {
        std::unique_lock<std::mutex> lock(queueMutex);
        queueChanged.wait(lock, [this] { return queue.empty() && !busy; });
        std::swap(error, firstError);
    }
    if (error) std::rethrow_exception(error);
}

// Queues work for the plugin thread.
void RecordingPlugin::Post(std::function<void()> work) {
    {
        std::lock_guard<std::mutex> lock(queueMutex);
        queue.push_back(std::move(work));
    }
    queueChanged.notify_all();
}

// The plugin thread: runs queued work in order until the plugin goes.
void RecordingPlugin::Run() {
    std::unique_lock<std::mutex> lock(queueMutex);
    while (true) {
        queueChanged.wait(lock, [this] { return stopping || !queue.empty(); });
        if (stopping) return;
        std::function<void()> work = std::move(queue.front());
        queue.pop_front();
        busy = true;
        lock.unlock();
        work();
        work = nullptr;
        lock.lock();
        busy = false;
        queueChanged.notify_all();
    }
}

}  // namespace testsupport
