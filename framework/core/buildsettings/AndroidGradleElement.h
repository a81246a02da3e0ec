// framework/core/buildsettings/AndroidGradleElement.h - one Gradle line of a module and its kind
//
// A serializable record of a module's build settings; registered with the runtime type
// registry (AndroidBuildSettings.cpp) so that settings assets can carry it.
#pragma once

#include <string>
#include <utility>

#include "framework/core/buildsettings/AndroidGradleTag.h"

class AndroidGradleElement {
public:
    AndroidGradleElement() = default;
    AndroidGradleElement(AndroidGradleTagType type, std::string additionalText)
        : type(type), additionalText(std::move(additionalText)) {}

    AndroidGradleTagType type = AndroidGradleTagType::Dependencies;  // which marker it goes above
    std::string additionalText;                                        // the Gradle line
};
