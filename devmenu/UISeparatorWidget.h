// devmenu/UISeparatorWidget.h - the menu's heading between groups of controls
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace DevMenu {

class UISeparatorWidget : public engine::CopyableComponent<UISeparatorWidget> {
public:
    void Init(const std::string& label);                 // shows the heading

    const engine::Text* Label() const { return label.Get(); }
    void RemapReferences(const engine::CloneContext& context) override;

private:
    friend class DevCanvasTemplate;
    engine::Ref<engine::Text> label;                     // the heading
};

}  // namespace DevMenu
