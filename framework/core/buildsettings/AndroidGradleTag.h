// framework/core/buildsettings/AndroidGradleTag.h - where a Gradle line goes in the template
//
// The Gradle template carries one marker line per kind of addition; a tool inserts each line
// of a module directly above the marker of its kind. The tag texts live in
// GradleBuldSettings::TagsInfos and are mirrored here as constants for tools; the packing of
// several Gradle lines into one string and the template's place are fixed constants too.
#pragma once

#include <string>

// The kinds of Gradle additions, one marker tag each.
enum class AndroidGradleTagType {
    Dependencies = 0,
    Repositories = 1,
    PluginsAbove = 2,
    PluginsBelow = 3,
    BuildScriptDependencies = 4,
    BuildScriptRepositories = 5,
};

// The marker tag of each kind, as it stands in the template.
class AndroidGradleTagString final {
public:
    static inline const std::string DEPENDENCIES = "**CUSTOMDEPENDENCIES**";
    static inline const std::string REPOSITORIES = "**CUSTOMREPOSITORIES**";
    static inline const std::string PLUGINSABOVE = "**CUSTOMPLUGINSABOVE**";
    static inline const std::string PLUGINSBELOW = "**CUSTOMPLUGINSBELOW**";
    static inline const std::string BUILDSCRIPTDEPENDENCIES = "**CUSTOMBUILDSCRIPTDEPENDENCIES**";
    static inline const std::string BUILDSCRIPTREPOSITORIES = "**CUSTOMBUILDSCRIPTREPOSITORIES**";

private:
    AndroidGradleTagString() = delete;
};

// Fixed facts of the Gradle tooling.
class AndroidUtilsConstants final {
public:
    static constexpr char GRADLE_SEPARATOR = '\t';                                          // between packed lines
    static inline const std::string GRADLE_FILE_PATH = "Plugins/Android/mainTemplate.gradle";  // under the asset folder

private:
    AndroidUtilsConstants() = delete;
};
