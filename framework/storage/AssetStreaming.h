// framework/storage/AssetStreaming.h - a raw file of the read-only data folder named by its path
//
// Like an AssetLink, but built from a project path ("Assets/StreamingAssets/intro.mp4")
// instead of a GUID, and loading only as a raw file through the platform's file loader.
// Main thread only.
#pragma once

#include <string>

#include "framework/storage/AssetLink.h"

class AssetStreaming : public AssetLink {
public:
    explicit AssetStreaming(const std::string& path) : AssetLink(path, Source::StreamingOnly) {}
};
