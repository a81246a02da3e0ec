// framework/device/ZuSystemSharingManager.cpp - share calls that reach no device
#include "framework/device/ZuSystemSharingManager.h"

#include "engine/graphics/Texture2D.h"

// No share sheet on this platform.
void ZuSystemSharingManager::Share(const std::string& /*text*/, const std::string& /*imagePath*/,
                                   const std::string& /*url*/) {}

// No share sheet on this platform; the image is only kept as the last one handed over.
void ZuSystemSharingManager::Share(const std::string& /*text*/, const std::vector<uint8_t>& imageBytes,
                                   int widthImage, int heightImage, const std::string& /*url*/) {
    lastBytes = imageBytes;
    lastWidth = widthImage;
    lastHeight = heightImage;
}

// The texture travels as JPEG bytes with its size.
void ZuSystemSharingManager::Share(const std::string& text, const engine::Texture2D* imageTexture,
                                   const std::string& url) {
    if (imageTexture == nullptr) {
        Share(text, std::vector<uint8_t>{}, 0, 0, url);
        return;
    }
    Share(text, imageTexture->EncodeToJPG(100), imageTexture->Width(), imageTexture->Height(), url);
}
