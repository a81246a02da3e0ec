// framework/core/buildsettings/GradleBuldSettings.h - the framework's own Gradle settings asset
//
// A settings singleton (asset "GradleBuldSettings" in the resources folder, defaults when it
// is missing) with the files the build tool copies, the framework's build block, the table of
// marker tags and the framework's base dependencies, five Gradle lines packed with tabs in a
// private constant that tools read by name (AndroidSettingUtils::GetConstant). Registered with
// the runtime type registry. Main thread only, build tools only.
#pragma once

#include <string>
#include <vector>

#include "framework/core/ScriptableSingleton.h"
#include "framework/core/buildsettings/AndroidBuildSettings.h"
#include "framework/core/buildsettings/AndroidGradleTag.h"
#include "runtime/Array.h"
#include "runtime/OrderedDictionary.h"
#include "runtime/Reflectable.h"

class GradleBuldSettings : public ScriptableSingleton<GradleBuldSettings> {
    RUNTIME_REFLECTABLE(GradleBuldSettings);

public:
    runtime::Array<std::string> files;        // set in the editor
    AndroidBuildSettings androidSettings;     // the framework's own build block

    // The loaded asset's build block (writable, as the asset's field is).
    static AndroidBuildSettings& AndroidSettings();
    static void SetAndroidSettings(const AndroidBuildSettings& settings);
    // The base dependencies, one Gradle line each.
    static std::vector<std::string> DependenciesGradleElements();
    // The loaded asset's files.
    static const runtime::Array<std::string>& Files();

    // A new table from tag kind to marker tag.
    runtime::OrderedDictionary<AndroidGradleTagType, std::string> TagsInfos() const;
    // The marker tag of a kind; "" and an error logged for a value outside the table.
    std::string GetTagByType(AndroidGradleTagType type) const;

private:
    static inline const std::string DEPENDENCIES_GRADLE_ELEMENTS =
        "compile \"com.android.support:appcompat-v7:$SUPPORT_V7\"\t"
        "compile \"com.android.support:support-compat:$SUPPORT_V7\"\t"
        "//compile 'com.google.firebase:firebase-core:16.0.8'\t"
        "compile 'com.google.code.gson:gson:2.8.2'\t"
        "compile 'org.jsoup:jsoup:1.8.3'";
};
