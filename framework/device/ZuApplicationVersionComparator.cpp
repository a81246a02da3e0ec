// framework/device/ZuApplicationVersionComparator.cpp - the negated update check
#include "framework/device/ZuApplicationVersionComparator.h"

#include "framework/device/ZuActivity.h"

// Latest exactly when no update is needed.
bool ZuApplicationVersionComparator::IsCurrentGameVersionLatest() { return !ZuActivity::IsNeedUpdate(); }
