// game/autoplay/CoverPath.h - a path of texture-coordinate points whose brush strokes cover
// every opaque pixel of a drawing
//
// The drawing is cut into square cells of `cell` texture-coordinate units; every cell holding an
// opaque pixel (alpha above 0) becomes a waypoint at its centre, and the waypoints are ordered
// greedily, each followed by the nearest one not yet visited, starting with the one nearest to
// `startNear`. A brush whose radius is at least half a cell's diagonal, moved along the path,
// touches every opaque pixel. `shift` moves the grid by a share of a cell (0..1) so that a
// second lap takes other points. An empty drawing gives an empty path.
#pragma once

#include <vector>

#include "engine/graphics/Texture.h"
#include "engine/math/Vector2.h"

namespace Snowpaint {

class CoverPath {
public:
    // The waypoints for a drawing given as width x height alpha values, bottom row first.
    static std::vector<engine::Vector2> Plan(const std::vector<unsigned char>& alpha, int width, int height,
                                             float cell, engine::Vector2 startNear, float shift = 0.0f);
    // The same for a readable Texture2D; empty for any other texture.
    static std::vector<engine::Vector2> Plan(const engine::Texture& drawing, float cell, engine::Vector2 startNear,
                                             float shift = 0.0f);
};

}  // namespace Snowpaint
