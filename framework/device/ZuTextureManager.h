// framework/device/ZuTextureManager.h - the framework's hook into texture loading
//
// RuntimeInitialize runs before the first scene and registers no external loader on this
// platform, so TextureManager decodes files itself. ZuTextureLoader is the loader a native
// decoder would sit behind: it keeps the two callbacks and forwards the native side's
// OnTextureLoad / OnTextureFail to them (from any thread); its own loads report nothing found.
#pragma once

#include <mutex>

#include "framework/device/ITextureLoader.h"

class ZuTextureManager {
public:
    class ZuTextureLoader : public ITextureLoader {
    public:
        void Init(Callback callbackLoad, Callback callbackFail) override;                 // keeps both
        TextureInfo GetInfo(const std::string& imagePath) override;                       // not there, 0 x 0
        NativeTextureHandle LoadTexture(const std::string& imagePath, bool doMipMaps) override;       // 0
        NativeTextureHandle LoadTextureAsync(const std::string& imagePath, bool doMipMaps) override;  // 0
        void ReleaseTexture(NativeTextureHandle texturePointer) override;                 // nothing
        void Deinit() override;                                                           // clears both

        // Native entry points: forward to the stored callback, if any.
        static void OnTextureLoad(NativeTextureHandle textureID, NativeTextureHandle newTexturePointer);
        static void OnTextureFail(NativeTextureHandle textureID, NativeTextureHandle newTexturePointer);

    private:
        static inline std::mutex mutex;                 // guards the two callbacks
        static inline Callback callbackTextureLoad;     // set by Init
        static inline Callback callbackTextureFail;     // set by Init
    };

    // Before the first scene: nothing on this platform (no external loader).
    static void RuntimeInitialize() {}
};
