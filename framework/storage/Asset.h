// framework/storage/Asset.h - the base of assets that load on demand (asset links and their kin)
//
// An asset is unloaded, loading (asynchronously; IsLoaded stays false until the load is seen
// done) or loaded. Dispose unloads. Copy hands out the same object: assets are shared, not
// copied. Main thread only.
#pragma once

#include <functional>

class Asset {
public:
    virtual ~Asset() = default;

    virtual void Dispose() { Unload(); }                          // unloads
    virtual bool IsLoaded() const = 0;                            // the asset is at hand
    virtual void Load() = 0;                                      // loads now, blocking
    virtual void LoadAsync(std::function<void()> callback) = 0;   // loads over frames, then calls back
    virtual void Unload() = 0;                                    // releases what was loaded
    virtual Asset* Copy() { return this; }                        // the same object

protected:
    Asset() = default;
    Asset(const Asset&) = default;
    Asset& operator=(const Asset&) = default;
};
