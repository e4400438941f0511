#pragma once
#include <filesystem>
#include <string>

#include "platform/WinPath.h"
#include "support/TempDir.h"

namespace glimra::test {

// A fresh folder mapped as drive C: while the object lives; the mapping is
// undone also when a failed assertion leaves the test early.
class ScopedDriveC {
public:
    ScopedDriveC() { platform::SetDriveCRoot(dir_.path()); }
    ~ScopedDriveC() { platform::SetDriveCRoot({}); }
    ScopedDriveC(const ScopedDriveC&) = delete;
    ScopedDriveC& operator=(const ScopedDriveC&) = delete;
    const std::filesystem::path& path() const { return dir_.path(); }
    std::filesystem::path operator/(const std::string& name) const { return dir_ / name; }

private:
    TempDir dir_;
};

}  // namespace glimra::test
