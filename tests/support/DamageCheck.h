// tests/support/DamageCheck.h - checks that a render texture's damage record holds its changes
//
// A test takes a Snapshot of the texels, draws, and counts with ChangedButNotRecorded the
// texels that changed but that the texture's record (RenderTexture::Damage) does not cover.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/graphics/RenderTexture.h"

namespace testsupport {

// The texture's texels now.
inline std::vector<engine::Color32> Snapshot(const engine::RenderTexture& texture) {
    const engine::Color32* texels = std::as_const(texture).Data();
    return {texels, texels + static_cast<std::size_t>(texture.Width()) * texture.Height()};
}

// Texels that differ between before and the texture now but that the texture's record misses.
inline int ChangedButNotRecorded(const std::vector<engine::Color32>& before, const engine::RenderTexture& texture) {
    const engine::Color32* now = std::as_const(texture).Data();
    int missed = 0;
    for (int y = 0; y < texture.Height(); ++y)
        for (int x = 0; x < texture.Width(); ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * texture.Width() + x;
            if (now[at] != before[at] && !texture.Damage().Covers(x, y)) ++missed;
        }
    return missed;
}

}  // namespace testsupport
