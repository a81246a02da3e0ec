// devmenu/OptionalDevContent.cpp - the common entries, forwarded to the derived page
#include "devmenu/OptionalDevContent.h"

namespace DevMenu {

// The base's switch, then the four common entries and the heading of the game's own.
OptionalDevContent::OptionalDevContent(const std::vector<std::string>& backgrounds, int currentIndex,
                                       engine::Color currentColor) {
    AddButtonWidget("Unlock all", "UNLOCK", runtime::Bind(this, &OptionalDevContent::OnUnlockAll));
    AddTumblerWidget("UI/UX", true, runtime::Bind(this, &OptionalDevContent::OnChangeUIUX));
    AddSwitchWidget("Background", backgrounds, currentIndex, runtime::Bind(this, &OptionalDevContent::OnChangeBackground));
    AddColorWidget("BackgroundColor", currentColor, runtime::Bind(this, &OptionalDevContent::OnChangeBackgroundColor));
    AddSeparator("Game settings");
}

}  // namespace DevMenu
