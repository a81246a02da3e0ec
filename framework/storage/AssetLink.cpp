// framework/storage/AssetLink.cpp - paths from the GUID map, loads now and over frames, copies
#include "framework/storage/AssetLink.h"

#include <utility>

#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/DataFolders.h"
#include "engine/platform/Resources.h"
#include "framework/core/CustomDebug.h"
#include "framework/storage/GUIDMapper.h"
#include "framework/storage/PathUtils.h"
#include "runtime/TypeRegistry.h"

RUNTIME_TYPE(AssetLink, "AssetLink") {
    type.Field("assetGUID", &AssetLink::assetGUID);
}

namespace {

// The hidden object whose frame tasks wait for asynchronous loads.
class AssetLinkHost final : public engine::Component {};

engine::Ref<AssetLinkHost> host;   // made on first use, kept across scene loads

AssetLinkHost* Host() {
    if (!host) {
        engine::SceneObject* object = engine::SceneObject::Create("AssetLinkHost");
        engine::Object::DontDestroyOnLoad(object);
        host = object->AddComponent<AssetLinkHost>();
    }
    return host.Get();
}

// Checks once per frame whether the read is done, then finishes the load. The first check is
// in the next frame, so a load never finishes inside the call that starts it.
engine::FrameTask WaitForLoad(std::shared_ptr<engine::LoadRequest> request, std::function<void()> finish) {
    do {
        co_await engine::NextFrame();
    } while (request && !request->IsDone());
    finish();
}

// The text after the first whole path component `folder` ("Resources/"), or nothing.
std::optional<std::string> AfterFolder(const std::string& path, const std::string& folder) {
    for (size_t at = path.find(folder); at != std::string::npos; at = path.find(folder, at + 1))
        if (at == 0 || path[at - 1] == '/') return path.substr(at + folder.size());
    return std::nullopt;
}

}  // namespace

// ---- Construction ----------------------------------------------------------------------------

AssetLink::AssetLink(const engine::Object* asset) { SetAsset(asset); }

AssetLink::AssetLink(const std::string& path, Source source) : source(source), fullPath(path) {}

AssetLink AssetLink::FromPath(const std::string& path) { return AssetLink(path, Source::Any); }

AssetLink AssetLink::FromGuid(const std::string& guid) {
    AssetLink link;
    link.assetGUID = guid;
    return link;
}

// The copy links the same asset and keeps the cached paths, but holds nothing loaded.
AssetLink::AssetLink(const AssetLink& other)
    : Asset(other), assetGUID(other.assetGUID), source(other.source), fullPath(other.fullPath),
      name(other.name), resourcePath(other.resourcePath), streamingAssetPath(other.streamingAssetPath),
      cachedWWWStreamingAssetPath(other.cachedWWWStreamingAssetPath) {}

AssetLink& AssetLink::operator=(const AssetLink& other) {
    if (this != &other) {
        AssetLink copy(other);
        *this = std::move(copy);
    }
    return *this;
}

// The moved-from link is left unloaded but usable.
AssetLink::AssetLink(AssetLink&& other)
    : Asset(other), assetGUID(std::move(other.assetGUID)), source(other.source), fullPath(std::move(other.fullPath)),
      name(std::move(other.name)), resourcePath(std::move(other.resourcePath)),
      streamingAssetPath(std::move(other.streamingAssetPath)),
      cachedWWWStreamingAssetPath(std::move(other.cachedWWWStreamingAssetPath)),
      state(std::exchange(other.state, std::make_shared<LoadState>())) {}

AssetLink& AssetLink::operator=(AssetLink&& other) {
    if (this != &other) {
        assetGUID = std::move(other.assetGUID);
        source = other.source;
        fullPath = std::move(other.fullPath);
        name = std::move(other.name);
        resourcePath = std::move(other.resourcePath);
        streamingAssetPath = std::move(other.streamingAssetPath);
        cachedWWWStreamingAssetPath = std::move(other.cachedWWWStreamingAssetPath);
        state = std::exchange(other.state, std::make_shared<LoadState>());
    }
    return *this;
}

// Assigning an asset is an editor feature; at run time the GUID is all there is.
void AssetLink::SetAsset(const engine::Object* asset) { (void)asset; }

// ---- Where the asset is ----------------------------------------------------------------------

const std::string& AssetLink::FullPath() const {
    if (!fullPath) fullPath = GUIDMapper::GUIDToAssetPath(assetGUID);
    return *fullPath;
}

const std::string& AssetLink::Name() const {
    if (!name) {
        const std::string withoutExtension = PathUtils::RemovePathExtension(FullPath());
        const size_t slash = withoutExtension.find_last_of('/');
        name = slash == std::string::npos ? withoutExtension : withoutExtension.substr(slash + 1);
    }
    return *name;
}

const std::string& AssetLink::ResourcePath() const {
    if (!resourcePath) {
        const std::optional<std::string> inside = AfterFolder(FullPath(), RESOURCE_FOLDER);
        resourcePath = inside ? PathUtils::RemovePathExtension(*inside) : std::string();
    }
    return *resourcePath;
}

const std::string& AssetLink::StreamingAssetPath() const {
    if (!streamingAssetPath) {
        const std::optional<std::string> inside = AfterFolder(FullPath(), STREAMING_ASSETS_FOLDER);
        streamingAssetPath =
            inside ? PathUtils::AppendPathComponent(engine::DataFolders::ReadOnlyDataFolder().string(), *inside)
                   : std::string();
    }
    return *streamingAssetPath;
}

const std::string& AssetLink::CachedWWWStreamingAssetPath() const {
    if (!cachedWWWStreamingAssetPath) {
        const std::string& path = StreamingAssetPath();
        cachedWWWStreamingAssetPath =
            path.empty() ? std::string() : PathUtils::AppendWwwJarPrefix(PathUtils::AppendWwwFilePrefix(path));
    }
    return *cachedWWWStreamingAssetPath;
}

bool AssetLink::IsResource() const { return source != Source::StreamingOnly && !ResourcePath().empty(); }

bool AssetLink::IsStreamingAsset() const { return source != Source::ResourceOnly && !StreamingAssetPath().empty(); }

// ---- Loading ---------------------------------------------------------------------------------

bool AssetLink::LoadState::IsLoaded() const { return (loadedAsset && loadedAsset->IsAlive()) || loadedWWW; }

bool AssetLink::IsLoaded() const { return state->IsLoaded(); }

// A read whose frame task still runs; one stopped with its host (a new world) counts no more.
bool AssetLink::IsLoading() const {
    return state->loading && host && host->IsTaskRunning(state->task);
}

// A resource through its kind's engine load; a raw file through the loader, waited for here.
void AssetLink::Load() {
    if (IsLoaded()) return;
    if (IsResource()) {
        state->loadedWWW.reset();
        const std::shared_ptr<const AssetKinds::Kind> kind = AssetKinds::ForPath(FullPath());
        if (!kind) {
            CustomDebug::LogError("AssetLink can't load " + FullPath() + " : no asset kind for \"" +
                                  AssetKinds::ExtensionOf(FullPath()) + "\"");
            return;
        }
        state->loadedAsset = kind->load(ResourcePath());
    } else if (IsStreamingAsset()) {
        state->loadedAsset.reset();
        std::shared_ptr<engine::LoadRequest> request = engine::FileLoader::LoadAsync(CachedWWWStreamingAssetPath());
        request->Wait();   // polls every millisecond
        if (!request->Error().empty()) {
            CustomDebug::Log("AssetLink Error WWW :: " + request->Error());
            return;
        }
        state->loadedWWW = std::move(request);
    }
}

// The file is read on the loader's worker; the frame task finishes the load on this thread.
void AssetLink::LoadAsync(std::function<void()> callback) {
    if (IsLoaded()) return;
    const bool resource = IsResource();
    if (!resource && !IsStreamingAsset()) return;
    state->callbacks.push_back(std::move(callback));   // a stopped load's callers wait for this one
    if (IsLoading()) return;                            // one read serves every caller
    std::shared_ptr<const AssetKinds::Kind> kind;
    std::shared_ptr<engine::LoadRequest> request;
    if (resource) {
        state->loadedWWW.reset();
        kind = AssetKinds::ForPath(FullPath());
        const std::optional<std::filesystem::path> file =
            kind ? engine::Resources::FindFile(ResourcePath(), AssetKinds::ExtensionOf(FullPath())) : std::nullopt;
        if (file) request = engine::FileLoader::LoadAsync(PathUtils::WWW_FILE_PREFIX + file->string());
        else CustomDebug::LogError("AssetLink can't load resource : " + FullPath());
    } else {
        state->loadedAsset.reset();
        request = engine::FileLoader::LoadAsync(CachedWWWStreamingAssetPath());
    }
    state->pending = request;
    state->loading = true;
    std::weak_ptr<LoadState> weakState = state;
    const uint64_t generation = state->generation;
    std::string assetName = Name();
    state->task = Host()->StartTask(WaitForLoad(std::move(request), [weakState, generation, kind, assetName, resource] {
        FinishLoad(weakState, generation, kind, assetName, resource);
    }));
}

// Keeps what the read gave unless the link is gone, was unloaded meanwhile or is already
// loaded; then runs every waiting callback.
void AssetLink::FinishLoad(const std::weak_ptr<LoadState>& weakState, uint64_t generation,
                           std::shared_ptr<const AssetKinds::Kind> kind, std::string name, bool resource) {
    const std::shared_ptr<LoadState> state = weakState.lock();
    if (!state) return;
    const std::shared_ptr<engine::LoadRequest> request = std::exchange(state->pending, nullptr);
    state->loading = false;
    const std::vector<std::function<void()>> callbacks = std::exchange(state->callbacks, {});
    if (request && state->generation == generation && !state->IsLoaded()) {
        if (!request->Error().empty()) {
            CustomDebug::Log("AssetLink Error WWW :: " + request->Error());
        } else if (!resource) {
            state->loadedWWW = request;
        } else {
            state->loadedAsset = kind->make(request->Bytes(), name);
            if (!state->loadedAsset) CustomDebug::LogError("AssetLink can't read the asset " + request->Address());
        }
    }
    for (const std::function<void()>& callback : callbacks)
        if (callback) callback();
}

// Drops the link's hold on the asset. A load under way is stopped; its callers are told at
// once, and find nothing loaded.
void AssetLink::Unload() {
    ++state->generation;
    if (IsLoading()) {
        host->StopTask(state->task);
        state->pending.reset();
        state->loading = false;
        const std::vector<std::function<void()>> callbacks = std::exchange(state->callbacks, {});
        for (const std::function<void()>& callback : callbacks)
            if (callback) callback();
    }
    if (!IsLoaded()) return;
    state->loadedAsset.reset();
    state->loadedWWW.reset();
}

// ---- The asset -------------------------------------------------------------------------------

// The loaded resource while it lives.
std::shared_ptr<engine::Object> AssetLink::LoadState::LiveAsset() const {
    return loadedAsset && loadedAsset->IsAlive() ? loadedAsset : nullptr;
}

std::shared_ptr<engine::Object> AssetLink::GetAsset() {
    if (!IsLoaded()) Load();
    return state->LiveAsset();
}

std::shared_ptr<engine::Object> AssetLink::GetInstance() {
    if (!IsLoaded()) Load();
    return CloneOf(state->LiveAsset(), AssetKinds::ForPath(FullPath()));
}

std::shared_ptr<engine::LoadRequest> AssetLink::GetWWW() {
    if (!IsLoaded()) Load();
    return state->loadedWWW;
}

// A copy made by the asset's kind; nullptr when there is nothing to copy.
std::shared_ptr<engine::Object> AssetLink::CloneOf(const std::shared_ptr<engine::Object>& asset,
                                                   const std::shared_ptr<const AssetKinds::Kind>& kind) {
    return asset && kind ? kind->clone(*asset) : nullptr;
}

// At once when loaded or when there is nothing to load, else once the load has finished.
void AssetLink::WhenLoaded(std::function<void()> then) {
    if (IsLoaded() || (!IsResource() && !IsStreamingAsset())) {
        then();
        return;
    }
    LoadAsync(std::move(then));
}

void AssetLink::GetAssetAsync(AssetCallback callback) {
    std::weak_ptr<LoadState> weakState = state;
    WhenLoaded([weakState, callback = std::move(callback)] {
        const std::shared_ptr<LoadState> loaded = weakState.lock();
        if (callback) callback(loaded ? loaded->LiveAsset() : nullptr);
    });
}

void AssetLink::GetInstanceAsync(AssetCallback callback) {
    std::weak_ptr<LoadState> weakState = state;
    WhenLoaded([weakState, kind = AssetKinds::ForPath(FullPath()), callback = std::move(callback)] {
        const std::shared_ptr<LoadState> loaded = weakState.lock();
        if (callback) callback(loaded ? CloneOf(loaded->LiveAsset(), kind) : nullptr);
    });
}

void AssetLink::GetWWWAsync(WWWCallback callback) {
    std::weak_ptr<LoadState> weakState = state;
    WhenLoaded([weakState, callback = std::move(callback)] {
        const std::shared_ptr<LoadState> loaded = weakState.lock();
        if (callback) callback(loaded ? loaded->loadedWWW : nullptr);
    });
}
