// framework/device/ZuTextureManager.cpp - the callbacks of the native texture loader
#include "framework/device/ZuTextureManager.h"

// Keeps both callbacks.
void ZuTextureManager::ZuTextureLoader::Init(Callback callbackLoad, Callback callbackFail) {
    std::lock_guard<std::mutex> lock(mutex);
    callbackTextureLoad = std::move(callbackLoad);
    callbackTextureFail = std::move(callbackFail);
}

// No native decoder here: nothing is found.
TextureInfo ZuTextureManager::ZuTextureLoader::GetInfo(const std::string& /*imagePath*/) { return TextureInfo{}; }

// No native decoder here.
NativeTextureHandle ZuTextureManager::ZuTextureLoader::LoadTexture(const std::string& /*imagePath*/,
                                                                   bool /*doMipMaps*/) {
    return 0;
}

// No native decoder here.
NativeTextureHandle ZuTextureManager::ZuTextureLoader::LoadTextureAsync(const std::string& /*imagePath*/,
                                                                        bool /*doMipMaps*/) {
    return 0;
}

// Nothing was handed out.
void ZuTextureManager::ZuTextureLoader::ReleaseTexture(NativeTextureHandle /*texturePointer*/) {}

// Drops both callbacks.
void ZuTextureManager::ZuTextureLoader::Deinit() {
    std::lock_guard<std::mutex> lock(mutex);
    callbackTextureLoad = nullptr;
    callbackTextureFail = nullptr;
}

// The callback is copied out of the lock so it may re-enter the loader.
void ZuTextureManager::ZuTextureLoader::OnTextureLoad(NativeTextureHandle textureID,
                                                      NativeTextureHandle newTexturePointer) {
    Callback callback;
    {
        std::lock_guard<std::mutex> lock(mutex);
        callback = callbackTextureLoad;
    }
    if (callback) callback(textureID, newTexturePointer);
}

// The same for a failed load.
void ZuTextureManager::ZuTextureLoader::OnTextureFail(NativeTextureHandle textureID,
                                                      NativeTextureHandle newTexturePointer) {
    Callback callback;
    {
        std::lock_guard<std::mutex> lock(mutex);
        callback = callbackTextureFail;
    }
    if (callback) callback(textureID, newTexturePointer);
}
