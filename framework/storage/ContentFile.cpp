// framework/storage/ContentFile.cpp - temporary file, flush, rename, folder flush
#include "framework/storage/ContentFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "engine/platform/DataFile.h"
#include "runtime/Errors.h"

namespace fs = std::filesystem;

// The permissions are set on the temporary file before it takes the target's name, so the
// file never appears with other permissions than it ends with.
void ContentFile::Replace(const fs::path& file, std::string_view bytes) {
    fs::path temporary;
    std::string error;
    engine::FileDescriptor out = engine::DataFile::CreateTemporary(file, temporary, error);
    if (!out.IsOpen()) throw runtime::IOError("Cannot write " + file.string() + ": " + error);
    struct stat old {};
    const mode_t mode = ::lstat(file.c_str(), &old) == 0 && S_ISREG(old.st_mode) ? (old.st_mode & 07777)
                                                                                  : static_cast<mode_t>(NEW_FILE_MODE);
    const bool written = ::fchmod(out.Get(), mode) == 0 && engine::DataFile::WriteAll(out.Get(), bytes) &&
                         ::fsync(out.Get()) == 0 && out.Close();
    if (!written) {
        error = engine::DataFile::SystemError("cannot write " + temporary.string());
        ::unlink(temporary.c_str());
        throw runtime::IOError("Cannot write " + file.string() + ": " + error);
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        error = engine::DataFile::SystemError("cannot replace " + file.string());
        ::unlink(temporary.c_str());
        throw runtime::IOError("Cannot write " + file.string() + ": " + error);
    }
    engine::DataFile::SyncFolder(file.parent_path());
}
