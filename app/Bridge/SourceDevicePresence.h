#pragma once
#include <QString>

// Whether a scanned disk or image is really gone: it no longer opens for
// reading, or its size is no longer expectedSize (0: any size). A read error
// alone never says so.
bool sourceDeviceGone(const QString& path, quint64 expectedSize);
