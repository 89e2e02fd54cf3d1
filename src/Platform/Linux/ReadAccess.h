#pragma once
// Whether this process may open a device or image for reading at all: a
// normal user is refused the machine's disks, which are still listed so that
// the user learns they exist.
#include <string>

namespace Platform {

// True when opening path for reading is refused (EACCES, EPERM); false when it
// opens, and for any other failure (gone, no medium).
bool ReadRefused(const std::string& path);

}
