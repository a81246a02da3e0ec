// framework/core/buildsettings/GradleBuldSettings.cpp - tag table and base dependencies
#include "framework/core/buildsettings/GradleBuldSettings.h"

#include "framework/core/CustomDebug.h"
#include "framework/core/buildsettings/AndroidSettingUtils.h"
#include "runtime/TypeRegistry.h"

// The build block of the loaded (or default) asset.
AndroidBuildSettings& GradleBuldSettings::AndroidSettings() { return Instance()->androidSettings; }

// Replaces the build block of the loaded asset.
void GradleBuldSettings::SetAndroidSettings(const AndroidBuildSettings& settings) {
    Instance()->androidSettings = settings;
}

// The packed constant split at its tabs.
std::vector<std::string> GradleBuldSettings::DependenciesGradleElements() {
    return AndroidSettingUtils::SplitString(DEPENDENCIES_GRADLE_ELEMENTS);
}

// The files of the loaded asset.
const runtime::Array<std::string>& GradleBuldSettings::Files() { return Instance()->files; }

// Built anew on each call, so callers may change their copy.
runtime::OrderedDictionary<AndroidGradleTagType, std::string> GradleBuldSettings::TagsInfos() const {
    runtime::OrderedDictionary<AndroidGradleTagType, std::string> tags;
    tags.Add(AndroidGradleTagType::Dependencies, AndroidGradleTagString::DEPENDENCIES);
    tags.Add(AndroidGradleTagType::Repositories, AndroidGradleTagString::REPOSITORIES);
    tags.Add(AndroidGradleTagType::PluginsAbove, AndroidGradleTagString::PLUGINSABOVE);
    tags.Add(AndroidGradleTagType::PluginsBelow, AndroidGradleTagString::PLUGINSBELOW);
    tags.Add(AndroidGradleTagType::BuildScriptDependencies, AndroidGradleTagString::BUILDSCRIPTDEPENDENCIES);
    tags.Add(AndroidGradleTagType::BuildScriptRepositories, AndroidGradleTagString::BUILDSCRIPTREPOSITORIES);
    return tags;
}

// A value outside the table is named by the enumeration's text form (its number).
std::string GradleBuldSettings::GetTagByType(AndroidGradleTagType type) const {
    const runtime::OrderedDictionary<AndroidGradleTagType, std::string> tags = TagsInfos();
    if (const std::string* tag = tags.Find(type)) return *tag;
    const std::string name = runtime::TypeOf<AndroidGradleTagType>()->EnumToString(static_cast<int64_t>(type));
    CustomDebug::LogError("Tag " + name + " not found");
    return std::string();
}

RUNTIME_TYPE(GradleBuldSettings, "GradleBuldSettings") {
    type.Field("files", &GradleBuldSettings::files);
    type.Field("androidSettings", &GradleBuldSettings::androidSettings);
    type.Constant("DEPENDENCIES_GRADLE_ELEMENTS", GradleBuldSettings::DEPENDENCIES_GRADLE_ELEMENTS).Private();
    type.Property("AndroidSettings", &GradleBuldSettings::AndroidSettings, &GradleBuldSettings::SetAndroidSettings);
    type.Property("DependenciesGradleElements", &GradleBuldSettings::DependenciesGradleElements);
    type.Property("TagsInfos", &GradleBuldSettings::TagsInfos);
    type.Method("Files", &GradleBuldSettings::Files);
    type.Method("GetTagByType", &GradleBuldSettings::GetTagByType);
}
