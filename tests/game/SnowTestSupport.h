// tests/game/SnowTestSupport.h - small canvases for the snow tests
//
// Pixel coordinates are continuous: pixel (i, j) covers [i, i+1) x [j, j+1), its centre is
// (i + 0.5, j + 0.5). TouchedPixels is the brush's contract written independently of the kernel:
// the pixels whose centres lie strictly within radius of a segment.
#pragma once

#include <cmath>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Texture2D.h"

namespace gametest {

using PixelSet = std::set<std::pair<int, int>>;

// Pixels of a width x height canvas whose centres lie within radius of (ax, ay)-(bx, by).
inline PixelSet TouchedPixels(int width, int height, double ax, double ay, double bx, double by, double radius) {
    PixelSet touched;
    const double dx = bx - ax, dy = by - ay, length2 = dx * dx + dy * dy;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double px = x + 0.5 - ax, py = y + 0.5 - ay;
            double t = length2 > 0 ? (px * dx + py * dy) / length2 : 0.0;
            t = t < 0 ? 0 : (t > 1 ? 1 : t);
            const double ex = px - t * dx, ey = py - t * dy;
            if (ex * ex + ey * ey < radius * radius) touched.insert({x, y});
        }
    return touched;
}

// The pixels of a texture whose red channel is above zero.
inline PixelSet RedPixels(const engine::Texture& texture) {
    PixelSet red;
    for (int y = 0; y < texture.Height(); ++y)
        for (int x = 0; x < texture.Width(); ++x)
            if (texture.Row(y)[x].r > 0) red.insert({x, y});
    return red;
}

// A transparent texture with the given pixels opaque white.
inline std::unique_ptr<engine::Texture2D> ShapeTexture(int width, int height, const PixelSet& opaque) {
    auto texture = std::make_unique<engine::Texture2D>(width, height, engine::TextureFormat::RGBA32, false);
    for (const auto& [x, y] : opaque) texture->SetPixel(x, y, engine::Color(1, 1, 1, 1));
    texture->Apply();
    return texture;
}

// Every pixel of a rectangle of columns x0..x1 and rows y0..y1 (inclusive).
inline PixelSet Block(int x0, int y0, int x1, int y1) {
    PixelSet block;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) block.insert({x, y});
    return block;
}

// The pixels in both sets.
inline PixelSet Intersection(const PixelSet& a, const PixelSet& b) {
    PixelSet both;
    for (const auto& p : a)
        if (b.count(p)) both.insert(p);
    return both;
}

}  // namespace gametest
