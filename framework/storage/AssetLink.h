// framework/storage/AssetLink.h - a serializable reference to a project asset by its GUID
//
// Content stores only `assetGUID`; at run time GUIDMapper turns it into the asset's project
// path, and the path says how to load it:
//   "Assets/Resources/<name>.<ext>"        a resource, loaded by name through the engine's
//                                          resource loader, as the kind of its extension
//                                          (AssetKinds.h: textures are built in);
//   "Assets/StreamingAssets/<file>"        a raw file of the read-only data folder, loaded
//                                          through the platform's file loader
//                                          (engine::FileLoader), handed out as the finished
//                                          request with its bytes.
// Only a whole path component "Resources" or "StreamingAssets" counts (a folder called
// "MyResources" is none). The path properties are computed once and cached.
//
// Loads: Load blocks (a raw file is waited for, polling every millisecond). LoadAsync reads
// on a worker thread and checks once per frame, from a frame task on a hidden host object kept
// across scene loads, whether the read is done (the first check is in the next frame, so no
// load finishes inside the call that starts it); the asset is then made on the main thread
// and the callback runs. IsLoaded stays false until then, and a second LoadAsync meanwhile
// waits for the same read. Unload releases the link's reference to the asset (a clone made
// by GetInstance belongs to its caller) and drops a raw file's request; a load under way is
// stopped and its callbacks run at once, finding nothing loaded. A failed raw-file load logs
// "AssetLink Error WWW :: <why>" and leaves the link unloaded. Async getters always call
// back: with the asset, or with nothing when the link cannot be loaded. Destroying a link
// during a load drops the load and its callbacks. A copy of a link refers to the same asset
// and starts unloaded.
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/FrameTask.h"
#include "engine/core/Object.h"
#include "engine/platform/FileLoader.h"
#include "framework/storage/Asset.h"
#include "framework/storage/AssetKinds.h"

class AssetLink : public Asset {
public:
    using AssetCallback = std::function<void(std::shared_ptr<engine::Object>)>;
    using WWWCallback = std::function<void(std::shared_ptr<engine::LoadRequest>)>;

    static inline const std::string RESOURCE_FOLDER = "Resources/";
    static inline const std::string STREAMING_ASSETS_FOLDER = "StreamingAssets/";

    std::string assetGUID;                                         // the asset's GUID (stored)

    AssetLink() = default;
    explicit AssetLink(const engine::Object* asset);               // SetAsset: nothing at run time
    // Obsolete: a link to a project path, bypassing the GUID map.
    static AssetLink FromPath(const std::string& path);
    static AssetLink FromGuid(const std::string& guid);            // a link to that GUID
    AssetLink(const AssetLink& other);                             // same asset, unloaded
    AssetLink& operator=(const AssetLink& other);
    AssetLink(AssetLink&& other);                                  // takes over the loaded asset
    AssetLink& operator=(AssetLink&& other);
    ~AssetLink() override = default;

    // ---- Where the asset is ------------------------------------------------------------------
    const std::string& FullPath() const;                           // project path, "" if unmapped
    bool IsAssetExists() const { return !FullPath().empty(); }
    const std::string& Name() const;                               // file name without extension
    const std::string& ResourcePath() const;                       // "Sprites/star", or ""
    const std::string& StreamingAssetPath() const;                 // file in the data folder, or ""
    const std::string& CachedWWWStreamingAssetPath() const;        // that file's loader address
    bool IsResource() const;                                       // ResourcePath is not empty
    bool IsStreamingAsset() const;                                 // StreamingAssetPath is not empty

    // ---- Loading -----------------------------------------------------------------------------
    bool IsLoaded() const override;
    bool IsLoading() const;                                        // an asynchronous load is under way
    void Load() override;
    void LoadAsync(std::function<void()> callback) override;       // no call back when loaded or unloadable
    void Unload() override;
    virtual void SetAsset(const engine::Object* asset);            // editor only: nothing at run time

    // ---- The asset ---------------------------------------------------------------------------
    std::shared_ptr<engine::Object> GetAsset();                    // loads first; nullptr for a raw file
    std::shared_ptr<engine::Object> GetInstance();                 // a new copy of the asset
    std::shared_ptr<engine::LoadRequest> GetWWW();                 // a raw file's finished request
    void GetAssetAsync(AssetCallback callback);
    void GetInstanceAsync(AssetCallback callback);
    void GetWWWAsync(WWWCallback callback);

protected:
    // A link to a path whose loads are limited to one source (AssetResource, AssetStreaming).
    enum class Source { Any, ResourceOnly, StreamingOnly };
    AssetLink(const std::string& path, Source source);

private:
    // What loads fill in; shared with the frame task of an asynchronous load, which holds it
    // weakly so that a link destroyed meanwhile is never touched.
    struct LoadState {
        std::shared_ptr<engine::Object> loadedAsset;               // the loaded resource
        std::shared_ptr<engine::LoadRequest> loadedWWW;            // the finished raw-file load
        std::shared_ptr<engine::LoadRequest> pending;              // the read under way, if any
        std::vector<std::function<void()>> callbacks;              // waiting for it
        engine::TaskHandle task;                                   // the frame task waiting for it
        bool loading = false;                                      // that task was started
        uint64_t generation = 0;                                   // counts Unload calls
        bool IsLoaded() const;                                     // a live asset or a request
        std::shared_ptr<engine::Object> LiveAsset() const;         // loadedAsset while it lives
    };

    static void FinishLoad(const std::weak_ptr<LoadState>& weakState, uint64_t generation,
                           std::shared_ptr<const AssetKinds::Kind> kind, std::string name, bool resource);
    static std::shared_ptr<engine::Object> CloneOf(const std::shared_ptr<engine::Object>& asset,
                                                   const std::shared_ptr<const AssetKinds::Kind>& kind);
    void WhenLoaded(std::function<void()> then);                   // now, or after LoadAsync

    Source source = Source::Any;
    mutable std::optional<std::string> fullPath;                   // cached properties
    mutable std::optional<std::string> name;
    mutable std::optional<std::string> resourcePath;
    mutable std::optional<std::string> streamingAssetPath;
    mutable std::optional<std::string> cachedWWWStreamingAssetPath;
    std::shared_ptr<LoadState> state = std::make_shared<LoadState>();
};
