// framework/device/ZuSystemSharingManager.h - sharing a text, an image and a link
//
// The calling surface of the native share sheet, which this platform does not have: every
// form accepts its arguments and performs no device action. The texture form still encodes the
// texture as a JPEG (quality 100) and hands its bytes and size on, as a device would receive
// them. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Texture2D;
}

class ZuSystemSharingManager {
public:
    static void Share(const std::string& text, const std::string& imagePath, const std::string& url);
    static void Share(const std::string& text, const std::vector<uint8_t>& imageBytes, int widthImage,
                      int heightImage, const std::string& url);
    // Encodes imageTexture (JPEG, quality 100) and passes it to the byte form; a null texture
    // passes no bytes and zero sizes.
    static void Share(const std::string& text, const engine::Texture2D* imageTexture, const std::string& url);

    // What the byte form received last (bytes, width, height), for tests of the hand-over.
    static const std::vector<uint8_t>& LastSharedBytes() { return lastBytes; }
    static int LastSharedWidth() { return lastWidth; }
    static int LastSharedHeight() { return lastHeight; }

private:
    static inline std::vector<uint8_t> lastBytes;   // the byte form's last image
    static inline int lastWidth = 0;                // and its size
    static inline int lastHeight = 0;
};
