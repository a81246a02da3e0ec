// game/autoplay/CoverPath.cpp - waypoints over a drawing's opaque cells, nearest first
#include "game/autoplay/CoverPath.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/graphics/Texture2D.h"

namespace Snowpaint {

// Cells with an opaque pixel become waypoints; then a greedy nearest-neighbour order.
std::vector<engine::Vector2> CoverPath::Plan(const std::vector<unsigned char>& alpha, int width, int height,
                                             float cell, engine::Vector2 startNear, float shift) {
    std::vector<engine::Vector2> points;
    // The product is taken in size_t, so a large width times height does not overflow int; a
    // buffer shorter than that gives an empty path instead of a read past its end.
    if (width <= 0 || height <= 0 || cell <= 0.0f || alpha.size() < static_cast<size_t>(width) * height)
        return points;
    // Only the fractional part of shift counts, so 1.0 gives the same grid as 0.0, and -0.25 the
    // same as 0.75.
    const float offset = (shift - std::floor(shift)) * cell;
    // The grid starts at -offset, so it needs room for 1 + offset to reach the far edge. With cell
    // 0.25 and shift 0.5 the offset is 0.125, and 1.125 / 0.25 = 4.5 rounds up to 5 columns.
    const int columns = static_cast<int>(std::ceil((1.0f + offset) / cell));
    const int rows = columns;
    std::vector<char> occupied(static_cast<size_t>(columns) * rows, 0);
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = alpha.data() + static_cast<size_t>(y) * width;
        const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
        const int cy = std::clamp(static_cast<int>((v + offset) / cell), 0, rows - 1);
        for (int x = 0; x < width; ++x) {
            if (row[x] == 0) continue;
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
            // Sampled at the pixel's centre; in that grid u = 0.9 gives 1.025 / 0.25 = 4.1, column
            // 4. The clamp keeps a rounding error from indexing outside the grid.
            const int cx = std::clamp(static_cast<int>((u + offset) / cell), 0, columns - 1);
            occupied[static_cast<size_t>(cy) * columns + cx] = 1;
        }
    }
    std::vector<engine::Vector2> waypoints;
    for (int cy = 0; cy < rows; ++cy)
        for (int cx = 0; cx < columns; ++cx)
            if (occupied[static_cast<size_t>(cy) * columns + cx])
                waypoints.emplace_back((static_cast<float>(cx) + 0.5f) * cell - offset,
                                       (static_cast<float>(cy) + 0.5f) * cell - offset);
    if (waypoints.empty()) return points;

    std::vector<char> visited(waypoints.size(), 0);
    engine::Vector2 at = startNear;
    points.reserve(waypoints.size());
    // Each step scans all waypoints, so the cost grows with the square of their number; halving
    // the cell can mean about sixteen times the work.
    for (size_t step = 0; step < waypoints.size(); ++step) {
        size_t best = 0;
        float bestDistance = std::numeric_limits<float>::max();
        for (size_t i = 0; i < waypoints.size(); ++i) {
            if (visited[i]) continue;
            const float dx = waypoints[i].x - at.x, dy = waypoints[i].y - at.y;
            const float distance = dx * dx + dy * dy;
            // Squared distances order the same as real ones, so no root is needed. The strict
            // comparison settles ties for the lower index, which keeps the order repeatable.
            if (distance < bestDistance) {
                bestDistance = distance;
                best = i;
            }
        }
        visited[best] = 1;
        at = waypoints[best];
        points.push_back(at);
    }
    return points;
}

// Reads the alpha channel of a texture that keeps its pixels on the CPU.
std::vector<engine::Vector2> CoverPath::Plan(const engine::Texture& drawing, float cell, engine::Vector2 startNear,
                                             float shift) {
    const auto* image = dynamic_cast<const engine::Texture2D*>(&drawing);
    if (image == nullptr || !image->IsReadable()) return {};
    std::vector<engine::Color32> pixels;
    image->GetPixels32(pixels);
    std::vector<unsigned char> alpha(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) alpha[i] = pixels[i].a;
    // The size check in the other overload also covers a pixel array shorter than the image's
    // dimensions.
    return Plan(alpha, image->Width(), image->Height(), cell, startNear, shift);
}

}  // namespace Snowpaint
