// framework/device/ILocalizationManager.h - the translator system popups use for their texts
//
// A game that localises its texts hands one to ZuSystemPopupManager::Initialize.
#pragma once

#include <string>

class ILocalizationManager {
public:
    virtual ~ILocalizationManager() = default;
    // The translation of source, or source itself when there is none.
    virtual std::string LocalizedStringOrSource(const std::string& source) = 0;
};
