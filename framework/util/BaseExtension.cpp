// framework/util/BaseExtension.cpp - version parsing
#include "framework/util/BaseExtension.h"

// Two to four dotted numeric parts.
runtime::Version BaseExtension::ToVersion(std::string_view v) { return runtime::Version::Parse(v); }
