// game/ui/ClippedImage.h - an image drawn only inside its parent's rectangle
//
// The sliding fill of a SlideProgressBar moves out of its frame; drawn as a ClippedImage it
// shows only the part that lies over the frame (the parent rectangle), which is how the bar
// reads as filling up. A sliced image (a rounded bar) is drawn whole into that visible part, so
// both of its ends stay rounded and lie inside a rounded frame of the same shape; a simple image
// is cut at the parent's edges. Everything else is as engine::Image.
#pragma once

#include <memory>

#include "engine/ui/Image.h"

namespace Snowpaint {

class ClippedImage : public engine::Image {
public:
    void Draw(engine::UiRenderer& renderer, const engine::GraphicDrawContext& context) override;
    std::unique_ptr<engine::Component> Clone() const override;
};

}  // namespace Snowpaint
