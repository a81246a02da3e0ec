// framework/core/buildsettings/AndroidBuildSettings.h - a module's Gradle lines and manifest entries
//
// The block a module's settings asset carries (the games-service and analytics settings hold
// one each; the framework's own GradleBuldSettings too). The fields are set in the editor, i.e.
// read from the settings asset through the runtime type registry, where this type and its
// element types are registered. Used by build tools only.
#pragma once

#include <string>
#include <vector>

#include "framework/core/buildsettings/AndroidGradleElement.h"
#include "framework/core/buildsettings/AndroidManifestElement.h"
#include "runtime/Array.h"
#include "runtime/Reflectable.h"

class AndroidBuildSettings {
    RUNTIME_REFLECTABLE(AndroidBuildSettings);

public:
    // A copy of the Gradle lines.
    runtime::Array<AndroidGradleElement> AndroidGradleElements() const;
    const runtime::Array<AndroidManifestElement>& AndroidManifestElements() const { return androidManifestElements; }
    void SetAndroidManifestElements(const runtime::Array<AndroidManifestElement>& elements);
    bool IsUseStartGradleElements() const { return isUseStartGradleElements; }
    void SetIsUseStartGradleElements(bool value) { isUseStartGradleElements = value; }

    // Appends one Gradle line of the given kind per entry, in order.
    void AddGradleElements(AndroidGradleTagType tagType, const std::vector<std::string>& elements);
    // Forgets every Gradle line.
    void Reset();
    // Fills every manifest entry with the keys (AndroidManifestElement::SetValues on each).
    void SetKeysToManifest(std::vector<std::string>& keys);

private:
    runtime::Array<AndroidManifestElement> androidManifestElements;   // manifest entries of the module
    bool isUseStartGradleElements = true;                             // use the module's built-in lines
    std::vector<AndroidGradleElement> androidGradleElements;          // Gradle lines of the module
};
