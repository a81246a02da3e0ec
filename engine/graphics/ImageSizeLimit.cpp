// ImageSizeLimit: the refusal text of an image too large to decode.
#include "engine/graphics/ImageSizeLimit.h"

namespace engine {

// No pixels, a side too long, or too many pixels in all.
std::string ImageSizeRefusal(unsigned long long width, unsigned long long height) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    if (width == 0 || height == 0) return "image size " + size + " has no pixels";
    if (width > kMaxImageSide || height > kMaxImageSide)
        return "image size " + size + " is not supported (at most " + std::to_string(kMaxImageSide) + " pixels a side)";
    if (width * height > kMaxImagePixels)
        return "image size " + size + " is not supported (at most " + std::to_string(kMaxImagePixels) + " pixels)";
    return {};
}

}  // namespace engine
