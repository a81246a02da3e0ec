// framework/device/ITextureLoader.h - the contract of a platform's own texture loader
//
// A platform that decodes images natively registers one with TextureManager::RegisterLoader.
// Handles are pointer-sized native texture handles; zero means none. The loader reports the
// end of an asynchronous load through the callbacks given to Init, from any thread, with the
// handle LoadTextureAsync returned and the handle of the finished texture.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/Delegate.h"

using NativeTextureHandle = std::intptr_t;   // an IntPtr of the native side; 0 is none

// What a loader knows of an image before loading it.
struct TextureInfo {
    bool exist = false;    // the image is there
    int32_t width = 0;     // its size in pixels
    int32_t height = 0;
};

class ITextureLoader {
public:
    using Callback = runtime::Action<NativeTextureHandle, NativeTextureHandle>;

    virtual ~ITextureLoader() = default;
    virtual void Init(Callback callbackLoad, Callback callbackFail) = 0;                    // keeps both
    virtual TextureInfo GetInfo(const std::string& imagePath) = 0;                          // size, or not there
    virtual NativeTextureHandle LoadTexture(const std::string& imagePath, bool doMipMaps) = 0;      // 0: failed
    virtual NativeTextureHandle LoadTextureAsync(const std::string& imagePath, bool doMipMaps) = 0; // 0: failed
    virtual void ReleaseTexture(NativeTextureHandle texturePointer) = 0;                    // frees a handle
    virtual void Deinit() = 0;                                                              // drops the callbacks
};
