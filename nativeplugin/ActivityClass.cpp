// nativeplugin/ActivityClass.cpp - toasts, dialogs, visibility, updates and memory warnings

#include "nativeplugin/ActivityClass.h"

#include <cctype>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFolders.h"
#include "engine/platform/Log.h"
#include "nativeplugin/ActivityOverlay.h"
#include "nativeplugin/DataFiles.h"
#include "nativeplugin/PluginClassRegistry.h"

namespace nativeplugin {

NATIVEPLUGIN_CLASS(ActivityClass);

namespace {

using engine::JavaResult;
using engine::JavaType;

constexpr size_t kButtonSlots = 3;

// "1.2.10" as {1, 2, 10}; nullopt for anything but dot-separated runs of digits.
std::optional<std::vector<long>> VersionParts(const std::string& text) {
    std::vector<long> parts;
    std::string piece;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '.') {
            if (piece.empty() || piece.size() > 9) return std::nullopt;
            parts.push_back(std::stol(piece));
            piece.clear();
        } else if (std::isdigit(static_cast<unsigned char>(text[i]))) {
            piece += text[i];
        } else {
            return std::nullopt;
        }
    }
    return parts;
}

// The text without surrounding white space.
std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return std::string();
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

}  // namespace

ActivityClass::ActivityClass(const PluginContext& context) : ActivityClass(context, Options{}) {}

// Declares the methods and follows the window's focus and minimise.
ActivityClass::ActivityClass(const PluginContext& context, Options options)
    : PluginClass(kClassName, context), options(std::move(options)) {
    focused = engine::Application::IsFocused();
    paused = engine::Application::IsPaused();
    visible = focused && !paused;
    engine::Application::OnFocusChanged += runtime::Bind(this, &ActivityClass::OnFocusChanged);
    engine::Application::OnPauseChanged += runtime::Bind(this, &ActivityClass::OnPauseChanged);

    AddMethod("ZuActivitySetDebugEnable", JavaResult::Void, {JavaType::Bool}, [this](const engine::JavaArgs& a) {
        std::lock_guard<std::mutex> lock(stateMutex);
        debugEnabled = a[0].As<bool>();
        return runtime::Value();
    });
    AddMethod("ZuActivityShowToast", JavaResult::Void, {JavaType::String}, [this](const engine::JavaArgs& a) {
        ShowToast(engine::UnboxString(a[0]));
        return runtime::Value();
    });
    AddMethod("ZuActivityShowPopup", JavaResult::Void,
              {JavaType::String, JavaType::String, JavaType::Bool, JavaType::StringArray, JavaType::Proxy,
               JavaType::Proxy, JavaType::Proxy, JavaType::Bool},
              [this](const engine::JavaArgs& a) {
                  ShowPopup(a);
                  return runtime::Value();
              });
    AddMethod("ZuActivitySetCallbackChangeVisibleState", JavaResult::Void, {JavaType::Proxy},
              [this](const engine::JavaArgs& a) {
                  SetVisibilityCallback(engine::UnboxProxy(a[0]));
                  return runtime::Value();
              });
    AddMethod("ZuActivityIsNeedToUpdate", JavaResult::Bool, {},
              [this](const engine::JavaArgs&) { return runtime::Value(IsNeedToUpdate()); });
    AddMethod("ZuActivitySetCallbackMemoryWarning", JavaResult::Void, {JavaType::Proxy},
              [this](const engine::JavaArgs& a) {
                  SetMemoryCallback(engine::UnboxProxy(a[0]));
                  return runtime::Value();
              });
}

// Stops the watcher before the proxies go and leaves the application's events.
ActivityClass::~ActivityClass() {
    engine::Application::OnFocusChanged -= runtime::Bind(this, &ActivityClass::OnFocusChanged);
    engine::Application::OnPauseChanged -= runtime::Bind(this, &ActivityClass::OnPauseChanged);
    std::unique_ptr<MemoryPressureWatcher> watcher;
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        watcher = std::move(memoryWatcher);
    }
    watcher.reset();
}

// ---- Messages and dialogs ----------------------------------------------------------------------

// The overlay belongs to the main thread; the call may come from any.
void ActivityClass::ShowToast(const std::optional<std::string>& text) {
    engine::MainThreadQueue::Post([message = text.value_or(std::string())] {
        ActivityOverlay::Instance().ShowToast(message);
    });
}

// A slot holds a button when it has a proxy or a label; its tap calls the proxy on the
// plugin thread. The labels array must have one entry per slot.
void ActivityClass::ShowPopup(const engine::JavaArgs& arguments) {
    const std::optional<std::vector<std::string>> labels = engine::UnboxStringArray(arguments[3]);
    if (labels && labels->size() != kButtonSlots) {
        throw engine::JavaError("ZuActivityShowPopup: 3 button labels expected, " + std::to_string(labels->size()) +
                                " given");
    }
    ActivityOverlay::Dialog dialog;
    dialog.title = engine::UnboxString(arguments[0]).value_or(std::string());
    dialog.message = engine::UnboxString(arguments[1]).value_or(std::string());
    dialog.cancelable = arguments[2].As<bool>();
    dialog.boldAccept = arguments[7].As<bool>();
    const PluginContext context = Context();
    for (size_t slot = 0; slot < kButtonSlots; ++slot) {
        std::shared_ptr<engine::JavaProxy> proxy = engine::UnboxProxy(arguments[4 + slot]);
        if (labels) dialog.labels[slot] = (*labels)[slot];
        dialog.shown[slot] = proxy != nullptr || !dialog.labels[slot].empty();
        if (proxy) dialog.answers[slot] = [context, proxy] { context.CallBack(proxy, {}); };
    }
    engine::MainThreadQueue::Post([dialog = std::move(dialog)]() mutable {
        ActivityOverlay::Instance().ShowDialog(std::move(dialog));
    });
}

// ---- Visibility --------------------------------------------------------------------------------

// One proxy; a new one replaces the old.
void ActivityClass::SetVisibilityCallback(std::shared_ptr<engine::JavaProxy> proxy) {
    std::lock_guard<std::mutex> lock(stateMutex);
    visibilityProxy = std::move(proxy);
}

// The window gained or lost focus.
void ActivityClass::OnFocusChanged(bool isFocused) {
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        focused = isFocused;
    }
    ReportVisibility();
}

// The window was minimised or restored.
void ActivityClass::OnPauseChanged(bool isPaused) {
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        paused = isPaused;
    }
    ReportVisibility();
}

// Only changes are reported, as a phone reports each time the screen is shown or hidden.
void ActivityClass::ReportVisibility() {
    std::shared_ptr<engine::JavaProxy> proxy;
    bool now = false;
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        now = focused && !paused;
        if (now == visible) return;
        visible = now;
        proxy = visibilityProxy;
    }
    Context().CallBack(proxy, {runtime::Value(now)});
}

// What the proxy last heard.
bool ActivityClass::IsVisible() const {
    std::lock_guard<std::mutex> lock(stateMutex);
    return visible;
}

// The plugin's debug switch.
bool ActivityClass::DebugEnabled() const {
    std::lock_guard<std::mutex> lock(stateMutex);
    return debugEnabled;
}

// ---- Updates -----------------------------------------------------------------------------------

// Compares part by part; missing parts count as zero ("1.2" equals "1.2.0").
std::optional<bool> ActivityClass::IsNewer(const std::string& latest, const std::string& current) {
    const auto newer = VersionParts(Trimmed(latest));
    const auto own = VersionParts(Trimmed(current));
    if (!newer || !own) return std::nullopt;
    const size_t count = std::max(newer->size(), own->size());
    for (size_t i = 0; i < count; ++i) {
        const long a = i < newer->size() ? (*newer)[i] : 0;
        const long b = i < own->size() ? (*own)[i] : 0;
        if (a != b) return a > b;
    }
    return false;
}

// No file, an unreadable one or one that names no version: no update.
bool ActivityClass::IsNeedToUpdate() const {
    const std::filesystem::path file = options.versionFile.empty()
                                           ? engine::DataFolders::ReadOnlyDataFolder() / kVersionFileName
                                           : options.versionFile;
    const std::optional<std::string> text = DataFiles::ReadSmall(file, 256);
    if (!text) return false;
    const std::string firstLine = text->substr(0, text->find('\n'));
    const std::optional<bool> newer = IsNewer(firstLine, engine::Application::Version());
    if (!newer) {
        engine::Log::Warning("The version file " + file.string() + " does not name a version; no update assumed.");
        return false;
    }
    return *newer;
}

// ---- Memory ------------------------------------------------------------------------------------

// The watcher starts with the first proxy; each episode calls the proxy of that moment.
void ActivityClass::SetMemoryCallback(std::shared_ptr<engine::JavaProxy> proxy) {
    std::lock_guard<std::mutex> lock(stateMutex);
    memoryProxy = std::move(proxy);
    if (memoryWatcher) return;
    memoryWatcher = std::make_unique<MemoryPressureWatcher>(options.memory, [this] {
        std::shared_ptr<engine::JavaProxy> target;
        {
            std::lock_guard<std::mutex> inner(stateMutex);
            target = memoryProxy;
        }
        Context().CallBack(target, {});
    });
}

}  // namespace nativeplugin
