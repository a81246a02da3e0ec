// framework/device/TextureManager.cpp - synchronous and asynchronous image loads
#include "framework/device/TextureManager.h"

#include <vector>

#include "engine/core/Ref.h"
#include "engine/graphics/AssetStore.h"
#include "engine/graphics/Texture2D.h"
#include "engine/platform/FileLoader.h"
#include "framework/core/CustomDebug.h"

namespace {

constexpr int kPlaceholderSide = 4;
const std::string kReadErrorPrefix = "AssetLink Error WWW :: ";

// The handle under which the built-in loader files an asynchronous load of a texture.
NativeTextureHandle OwnHandle(const engine::Texture2D* texture) { return reinterpret_cast<NativeTextureHandle>(texture); }

}  // namespace

// ---- Loader ------------------------------------------------------------------------------------

// A new loader starts uninitialised, so the next load initialises it.
void TextureManager::RegisterLoader(std::shared_ptr<ITextureLoader> newLoader) {
    if (!newLoader) return;
    if (externalLoader && isExistExternalLoader) externalLoader->Deinit();
    externalLoader = std::move(newLoader);
    isExistExternalLoader = false;
    initialized = false;
}

// Runs at the start of every load; effective once per loader.
void TextureManager::Initialize() {
    if (initialized) return;
    if (externalLoader) {
        isExistExternalLoader = true;
        externalLoader->Init(ITextureLoader::Callback(&TextureManager::OnLoaderLoad),
                             ITextureLoader::Callback(&TextureManager::OnLoaderFail));
    }
    initialized = true;
}

// The load under way is finished; its texture keeps the reported size.
void TextureManager::OnLoaderLoad(NativeTextureHandle textureID, NativeTextureHandle newTexturePointer) {
    std::lock_guard<std::mutex> lock(loadingMutex);
    auto found = loadingTextures.find(textureID);
    if (found == loadingTextures.end()) return;
    nativeHandles[found->second] = newTexturePointer != 0 ? newTexturePointer : textureID;
    loadingTextures.erase(found);
}

// The load under way failed; its texture stays the preload one.
void TextureManager::OnLoaderFail(NativeTextureHandle textureID, NativeTextureHandle /*newTexturePointer*/) {
    std::lock_guard<std::mutex> lock(loadingMutex);
    loadingTextures.erase(textureID);
}

// ---- Loads -------------------------------------------------------------------------------------

// Plain paths are read as local files.
std::string TextureManager::AddressOf(const std::string& imagePath) {
    if (imagePath.rfind("file://", 0) == 0 || imagePath.rfind("jar:", 0) == 0) return imagePath;
    return "file://" + imagePath;
}

// Black like the engine's black texture, so a missing image shows as a dark square.
engine::Texture2D* TextureManager::NewPlaceholder(bool doMipMaps) {
    auto* texture = engine::NewAsset<engine::Texture2D>(kPlaceholderSide, kPlaceholderSide,
                                                        engine::TextureFormat::RGBA32, doMipMaps, false);
    texture->SetPixels32(engine::Texture2D::BlackTexture()->GetPixels32());
    texture->Apply(false);
    return texture;
}

// The marks every loaded texture carries.
void TextureManager::SetUp(engine::Texture2D* texture) {
    texture->SetNeverSaved(true);
    texture->SetNeverUnloaded(true);
    texture->SetWrapMode(engine::TextureWrapMode::Clamp);
}

// Blocks, polling every millisecond, until the file is read.
engine::Texture2D* TextureManager::LoadTexture(const std::string& imagePath, bool doMipMaps) {
    Initialize();
    engine::Texture2D* texture = nullptr;
    if (isExistExternalLoader) {
        const TextureInfo info = externalLoader->GetInfo(imagePath);
        if (info.exist) {
            const NativeTextureHandle handle = externalLoader->LoadTexture(imagePath, doMipMaps);
            if (handle != 0) {
                texture = engine::NewAsset<engine::Texture2D>(info.width, info.height, engine::TextureFormat::RGBA32,
                                                              doMipMaps, false);
                std::lock_guard<std::mutex> lock(loadingMutex);
                nativeHandles[texture] = handle;
            }
        }
    } else {
        texture = NewPlaceholder(doMipMaps);
        std::shared_ptr<engine::LoadRequest> request = engine::FileLoader::LoadAsync(AddressOf(imagePath));
        request->Wait();
        if (!request->Succeeded()) {
            CustomDebug::LogError(kReadErrorPrefix + request->Error());
        } else if (!texture->LoadImage(request->Bytes())) {
            CustomDebug::LogError(kReadErrorPrefix + texture->LastError());
        }
    }
    if (texture == nullptr) texture = NewPlaceholder(doMipMaps);
    SetUp(texture);
    return texture;
}

// The texture is filed as loading until its bytes arrive on the main thread (or the loader
// reports); an unload in between wins, and the late bytes are dropped.
engine::Texture2D* TextureManager::LoadTextureAsync(const std::string& imagePath, bool doMipMaps, int preloadWidth,
                                                    int preloadHeight) {
    Initialize();
    const int width = preloadWidth > 0 ? preloadWidth : kPlaceholderSide;
    const int height = preloadHeight > 0 ? preloadHeight : kPlaceholderSide;
    auto* texture =
        engine::NewAsset<engine::Texture2D>(width, height, engine::TextureFormat::RGBA32, doMipMaps, false);
    SetUp(texture);
    if (isExistExternalLoader) {
        const NativeTextureHandle handle = externalLoader->LoadTextureAsync(imagePath, doMipMaps);
        if (handle != 0) {
            std::lock_guard<std::mutex> lock(loadingMutex);
            loadingTextures[handle] = texture;
        }
        return texture;
    }
    const NativeTextureHandle handle = OwnHandle(texture);
    {
        std::lock_guard<std::mutex> lock(loadingMutex);
        loadingTextures[handle] = texture;
    }
    engine::Ref<engine::Texture2D> weak(texture);
    engine::FileLoader::LoadAsync(AddressOf(imagePath))->OnCompleted([handle, weak](const engine::LoadRequest& request) {
        {
            std::lock_guard<std::mutex> lock(loadingMutex);
            if (loadingTextures.erase(handle) == 0) return;
        }
        engine::Texture2D* target = weak.Get();
        if (target == nullptr) return;
        if (!request.Succeeded()) {
            CustomDebug::LogError(kReadErrorPrefix + request.Error());
        } else if (!target->LoadImage(request.Bytes())) {
            CustomDebug::LogError(kReadErrorPrefix + target->LastError());
        }
    });
    return texture;
}

// ---- Unloading ---------------------------------------------------------------------------------

// Only live textures are unloaded; the destruction itself happens at the end of the frame.
void TextureManager::UnloadTexture(engine::Texture2D* texture) {
    if (texture == nullptr || !texture->IsAlive()) return;
    NativeTextureHandle external = 0;
    {
        std::lock_guard<std::mutex> lock(loadingMutex);
        for (auto it = loadingTextures.begin(); it != loadingTextures.end();) {
            if (it->second == texture) {
                if (isExistExternalLoader) external = it->first;
                it = loadingTextures.erase(it);
            } else {
                ++it;
            }
        }
        auto handle = nativeHandles.find(texture);
        if (handle != nativeHandles.end()) {
            external = handle->second;
            nativeHandles.erase(handle);
        }
    }
    if (isExistExternalLoader && external != 0) externalLoader->ReleaseTexture(external);
    engine::Object::Destroy(texture);
}

// Whether a load of the texture is under way.
bool TextureManager::IsLoading(const engine::Texture2D* texture) {
    std::lock_guard<std::mutex> lock(loadingMutex);
    for (const auto& [handle, loading] : loadingTextures)
        if (loading == texture) return true;
    return false;
}

// Back to a fresh process.
void TextureManager::ResetForTesting() {
    std::lock_guard<std::mutex> lock(loadingMutex);
    loadingTextures.clear();
    nativeHandles.clear();
    externalLoader.reset();
    isExistExternalLoader = false;
    initialized = false;
}
