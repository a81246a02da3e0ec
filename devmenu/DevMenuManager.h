// devmenu/DevMenuManager.h - creates the developer menu and fills it with a page
//
// Initialize(page) creates the "DevCanvas" template's canvas the first time and appends one
// control per descriptor of the page, in order; a second page's controls follow the first's.
// A descriptor of an unknown kind, or an empty entry, ends the filling there with a
// runtime::NotImplementedError; the controls made before it stay. A build that offers the menu
// calls this once at start-up; the game never does. The controls call the page's callbacks,
// so the page must outlive the canvas (keep it for the whole run). Main thread only.
#pragma once

#include "devmenu/BaseDevContent.h"

namespace DevMenu {

class DevMenuManager {
public:
    static void Initialize(const BaseDevContent& baseDevContent);
};

}  // namespace DevMenu
