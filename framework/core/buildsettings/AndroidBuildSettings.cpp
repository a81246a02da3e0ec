// framework/core/buildsettings/AndroidBuildSettings.cpp - a module's build block and its Gradle lines
#include "framework/core/buildsettings/AndroidBuildSettings.h"

#include "runtime/TypeRegistry.h"

// A copy, so that callers cannot change the settings through it.
runtime::Array<AndroidGradleElement> AndroidBuildSettings::AndroidGradleElements() const {
    // The vector is converted into a new array, so an array fetched earlier does not show lines
    // added or cleared afterwards.
    return runtime::Array<AndroidGradleElement>(androidGradleElements);
}

// Replaces the manifest entries.
void AndroidBuildSettings::SetAndroidManifestElements(const runtime::Array<AndroidManifestElement>& elements) {
    androidManifestElements = elements;
}

// One element per line, all of the same kind.
void AndroidBuildSettings::AddGradleElements(AndroidGradleTagType tagType, const std::vector<std::string>& elements) {
    // Lines go after those already stored and are not checked for duplicates: adding the same list
    // twice stores each line twice unless Reset() comes between.
    for (const std::string& line : elements) androidGradleElements.emplace_back(tagType, line);
}

// An empty list replaces the lines.
void AndroidBuildSettings::Reset() { androidGradleElements.clear(); }

// Every entry receives the same keys (already escaped keys stay as they are).
void AndroidBuildSettings::SetKeysToManifest(std::vector<std::string>& keys) {
    for (AndroidManifestElement& element : androidManifestElements) element.SetValues(keys);
}

RUNTIME_TYPE(AndroidGradleTagType, "AndroidGradleTagType") {
    type.Enumerator("Dependencies", AndroidGradleTagType::Dependencies)
        .Enumerator("Repositories", AndroidGradleTagType::Repositories)
        .Enumerator("PluginsAbove", AndroidGradleTagType::PluginsAbove)
        .Enumerator("PluginsBelow", AndroidGradleTagType::PluginsBelow)
        .Enumerator("BuildScriptDependencies", AndroidGradleTagType::BuildScriptDependencies)
        .Enumerator("BuildScriptRepositories", AndroidGradleTagType::BuildScriptRepositories);
}

RUNTIME_TYPE(AndroidGradleElement, "AndroidGradleElement") {
    type.Field("type", &AndroidGradleElement::type);
    type.Field("additionalText", &AndroidGradleElement::additionalText);
}

RUNTIME_TYPE(AndroidBuildSettings, "AndroidBuildSettings") {
    type.Field("androidManifestElements", &AndroidBuildSettings::androidManifestElements).Private().Attribute("SerializeField");
    type.Field("isUseStartGradleElements", &AndroidBuildSettings::isUseStartGradleElements).Private().Attribute("SerializeField");
    type.Field("androidGradleElements", &AndroidBuildSettings::androidGradleElements).Private().Attribute("SerializeField");
    // Registered without a setter, unlike the two properties below: through the registry's
    // members, Gradle lines change by AddGradleElements and Reset, or by the private field.
    type.Property("AndroidGradleElements", &AndroidBuildSettings::AndroidGradleElements);
    type.Property("AndroidManifestElements", &AndroidBuildSettings::AndroidManifestElements,
                  &AndroidBuildSettings::SetAndroidManifestElements);
    type.Property("IsUseStartGradleElements", &AndroidBuildSettings::IsUseStartGradleElements,
                  &AndroidBuildSettings::SetIsUseStartGradleElements);
    type.Method("AddGradleElements", &AndroidBuildSettings::AddGradleElements);
    type.Method("Reset", &AndroidBuildSettings::Reset);
}
