// game/PlayableArea.h - marks a collider as ground the stream may be aimed at
//
// A collider is playable when its scene object carries a PlayableArea. The component has no
// state; the crosshair only asks whether the first collider under the aim point has one.
#pragma once

#include "engine/core/Component.h"

namespace Snowpaint {

class PlayableArea : public engine::CopyableComponent<PlayableArea> {};

}  // namespace Snowpaint
