// framework/device/TextureManager.h - images from files into 2D textures
//
// Loads PNG and JPEG files (the engine's libpng and libjpeg decoders) by path: a plain absolute
// path, a "file://" address or a "jar:" one (engine::FileLoader). LoadTexture blocks until the
// file is read and never returns null: a file that cannot be read or decoded is logged
// ("AssetLink Error WWW :: <why>") and gives a 4 x 4 black placeholder. LoadTextureAsync returns
// a texture at once (the preload size, or 4 x 4) and fills it on the main thread when the read
// completes. Loaded textures are marked never saved and never unloaded by a clean-up, with
// clamped wrapping; UnloadTexture destroys one (and releases its native handle).
//
// A platform may register an external loader (ITextureLoader); the next load initialises it and
// every load goes through it. Main thread, except the loader's load and fail callbacks, which
// may come from any thread: the table of loads under way is only touched under its lock.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "framework/device/ITextureLoader.h"

namespace engine {
class Texture2D;
}

class TextureManager {
public:
    using TextureInfo = ::TextureInfo;

    // Takes a loader (null: ignored); one in use before is deinitialised first.
    static void RegisterLoader(std::shared_ptr<ITextureLoader> newLoader);
    // The texture of the image at imagePath, read now; a 4 x 4 placeholder when unreadable.
    static engine::Texture2D* LoadTexture(const std::string& imagePath, bool doMipMaps);
    // A texture at once, filled when the load completes (a frame or more later).
    static engine::Texture2D* LoadTextureAsync(const std::string& imagePath, bool doMipMaps, int preloadWidth,
                                               int preloadHeight);
    // Forgets a pending load of the texture, releases its native handle and destroys it.
    static void UnloadTexture(engine::Texture2D* texture);

    static bool IsLoading(const engine::Texture2D* texture);        // an asynchronous load is under way
    static bool IsExternalLoaderInUse() { return isExistExternalLoader; }
    // Forgets the loader, loads under way and the initialisation. Tests only.
    static void ResetForTesting();

private:
    // Once per loader: notes the external loader and initialises it.
    static void Initialize();
    static void OnLoaderLoad(NativeTextureHandle textureID, NativeTextureHandle newTexturePointer);  // any thread
    static void OnLoaderFail(NativeTextureHandle textureID, NativeTextureHandle newTexturePointer);  // any thread
    // The address engine::FileLoader reads for a path.
    static std::string AddressOf(const std::string& imagePath);
    // A 4 x 4 opaque black texture.
    static engine::Texture2D* NewPlaceholder(bool doMipMaps);
    // Never saved, never unloaded, clamped.
    static void SetUp(engine::Texture2D* texture);

    static inline bool initialized = false;                          // set by Initialize
    static inline std::mutex loadingMutex;                           // guards loadingTextures
    static inline std::map<NativeTextureHandle, engine::Texture2D*> loadingTextures;  // loads under way
    static inline std::map<const engine::Texture2D*, NativeTextureHandle> nativeHandles;  // external textures
    static inline bool isExistExternalLoader = false;                // an external loader is in use
    static inline std::shared_ptr<ITextureLoader> externalLoader;   // the registered loader
};
