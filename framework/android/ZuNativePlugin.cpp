// framework/android/ZuNativePlugin.cpp - plugin class names

#include "framework/android/ZuNativePlugin.h"

#include "runtime/Format.h"

// "com.zucore.<name>.<name>".
std::string ZuNativePlugin::ClassName(const std::string& name) {
    // One name fills both package and class, so this cannot yield LOCAL_USER_CLASS or
    // SAVED_GAMES_CLASS, whose two parts differ.
    return runtime::Format(CLASS_NAME_FORMAT, name, name);
}
