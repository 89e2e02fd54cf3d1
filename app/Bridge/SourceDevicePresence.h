#pragma once
#include <QString>

// Whether a scanned disk or image is still there. A device the system refuses
// to open (EACCES, EPERM) is there: it is not gone, and it is not readable.
enum class SourcePresence { Present, Gone, Refused };

// Gone: it no longer opens, or its size is no longer expectedSize (0: any size).
// A read error alone never says so.
SourcePresence sourceDevicePresence(const QString& path, quint64 expectedSize);
bool sourceDeviceGone(const QString& path, quint64 expectedSize);
