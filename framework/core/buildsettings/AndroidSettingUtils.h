// framework/core/buildsettings/AndroidSettingUtils.h - Gradle template editing and reflection for tools
//
// Build tools insert the modules' Gradle lines into the template
// "Plugins/Android/mainTemplate.gradle" below the project's asset folder (the application data
// folder, engine::DataFolders), each line directly above the marker tag of its kind. An
// insertion is made once: running it again leaves the template as it is. The template is
// rewritten through a temporary file renamed over it, so a failed write leaves the old template
// whole. Read and write errors are runtime::IOError; a file outside the asset folder is refused
// with runtime::ArgumentError, also when a link inside the folder (to a folder or to the file)
// leads outside. A template that is a link to a file inside the folder is edited through the
// link: the target gets the new text and the link stays.
//
// The reflection operations answer from the runtime type registry: the target's registered type
// and its bases. A null target or an unregistered value kind has no members. A component type
// (a singleton by name, never needed as an instance); all operations are static. Build tools
// only, main thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/core/SingletonComponent.h"
#include "framework/core/buildsettings/AndroidGradleElement.h"
#include "runtime/FieldInfo.h"
#include "runtime/MethodInfo.h"
#include "runtime/PropertyInfo.h"
#include "runtime/Value.h"

class AndroidSettingUtils : public SingletonComponent<AndroidSettingUtils> {
public:
    // ---- Strings -----------------------------------------------------------------------------
    // The pieces between tabs, empty ones kept ("" gives one empty piece).
    static std::vector<std::string> SplitString(const std::string& targetString);
    // Both absent, or equal lengths and equal strings at every index (ordinal).
    static bool IsArraysEquals(const std::optional<std::vector<std::string>>& first,
                               const std::optional<std::vector<std::string>>& second);

    // ---- Gradle template ---------------------------------------------------------------------
    // Inserts each element's line (trimmed) above its kind's marker in the Gradle template;
    // elements of a kind without a tag are logged and skipped.
    static void AddGradleElements(const std::vector<AndroidGradleElement>& elements);
    // Puts `text` on its own line above every `tag` in the file (relative to the asset folder,
    // or a full path inside it), "compile" turned into "implementation". Returns whether the
    // file was rewritten: false when the tag is missing or the text is there already.
    static bool PutTextByTag(const std::string& tag, const std::string& text, const std::string& file);
    // Files matching the mask in every sub-folder at any depth (folders in name order, depth
    // first), then those directly in the folder. A folder that cannot be read is an IOError.
    static std::vector<std::string> GetAllFilesInDirectory(const std::string& directory, const std::string& mask);

    // ---- Reflection --------------------------------------------------------------------------
    // The public method (instance or static) of that name on the target's type or a base.
    static const runtime::MethodInfo* GetMethod(const runtime::Value& object, const std::string& name);
    static bool HasMethod(const runtime::Value& object, const std::string& name);
    // The public property (instance or static) of that name on the target's type or a base.
    static const runtime::PropertyInfo* GetProperty(const runtime::Value& object, const std::string& name);
    static bool HasProperty(const runtime::Value& object, const std::string& name);
    // The non-public static field of that name on the target's type or a base.
    static const runtime::FieldInfo* GetConstant(const runtime::Value& object, const std::string& name);
    static bool HasConstant(const runtime::Value& object, const std::string& name);
    // Invokes the method with boxed arguments and returns its result; without such a method,
    // logs "Couldn't found method <name>" and returns null. The method's own errors, and a
    // wrong argument count (runtime::ArgumentError), reach the caller.
    static runtime::Value CallMethod(const runtime::Value& target, const std::string& methodName,
                                     const std::vector<runtime::Value>& parameters);
};
