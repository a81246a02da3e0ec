// devmenu/OptionalDevContent.h - an abstract page with the common entries of a game's page
//
// After the base's "UA button": "Unlock all" (button "UNLOCK"), "UI/UX" (switch, on),
// "Background" (a choice among the given names), "BackgroundColor" and the heading
// "Game settings", under which the derived page appends its own entries. What each entry does
// is the derived page's business: the menu forwards the press, the switch's state, the chosen
// name and the chosen colour to the four abstract operations.
#pragma once

#include <string>
#include <vector>

#include "devmenu/BaseDevContent.h"

namespace DevMenu {

class OptionalDevContent : public BaseDevContent {
public:
    OptionalDevContent(const std::vector<std::string>& backgrounds, int currentIndex, engine::Color currentColor);

protected:
    virtual void OnUnlockAll() = 0;                                      // "Unlock all" pressed
    virtual void OnChangeUIUX(bool isActive) = 0;                        // "UI/UX" flipped
    virtual void OnChangeBackground(const std::string& backgroundName) = 0;   // a background chosen
    virtual void OnChangeBackgroundColor(engine::Color backgroundColor) = 0;  // a colour picked
};

}  // namespace DevMenu
