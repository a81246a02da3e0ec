// framework/storage/AssetResource.h - an asset of the resources folder named by its path
//
// Like an AssetLink, but built from a project path ("Assets/Resources/Sprites/star.png")
// instead of a GUID, and loading only as a resource: a path outside a resources folder gives a
// link that loads nothing. Main thread only.
#pragma once

#include <string>

#include "framework/storage/AssetLink.h"

class AssetResource : public AssetLink {
public:
    explicit AssetResource(const std::string& path) : AssetLink(path, Source::ResourceOnly) {}
};
