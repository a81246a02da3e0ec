// framework/device/ZuAndroidButtonOnPopup.h - one button of a system dialog
//
// ZuActivity::ShowPopup takes up to three of these; the index says which slot the button fills
// (positive, negative, neutral). A button without a callback still shows and ignores its tap.
// Plain value type.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/Delegate.h"

struct ZuAndroidButtonOnPopup {
    // The button's place in the dialog.
    enum class ButtonIndex : int32_t { Positive = 0, Negative = 1, Neutral = 2 };

    std::string label;                   // the button's text
    runtime::Action<> clickCallback;     // run when the button is tapped
    ButtonIndex index = ButtonIndex::Positive;  // the button's place
};
