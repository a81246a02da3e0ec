// framework/storage/ContentFile.h - atomic replacement of content files (tables, maps)
//
// Content tools and the CSV writers rewrite files of the content folders. A rewrite never
// leaves a torn file: the new bytes go to a temporary file created exclusively beside the
// target ("<file>.tmp-<pid>-<random>", engine::DataFile::CreateTemporary), are flushed, and the
// temporary file is renamed over the target; then the folder is flushed. The new file keeps
// the old one's permission bits (0644 for a new file). A link in the target's place is
// replaced by the new file, never written through. Failures are runtime::IOError naming the
// file and the system's reason; the old file is then left as it was and no temporary remains.
#pragma once

#include <filesystem>
#include <string_view>

class ContentFile final {
public:
    static constexpr unsigned NEW_FILE_MODE = 0644;   // content is readable by everyone

    // Replaces the file's whole contents with bytes, atomically.
    static void Replace(const std::filesystem::path& file, std::string_view bytes);

private:
    ContentFile() = delete;
};
