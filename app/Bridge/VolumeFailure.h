#pragma once
// Why a volume's scan or export failed, told from the engine's result code and,
// for the codes of reading and opening, from whether its device is still there.
// Only a device that is gone is a disconnection.
#include "SourceDevicePresence.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <optional>

enum class VolumeFailure {
    Gone,        // the device no longer opens, or its size changed
    Refused,     // the system refuses to open the device
    ReadError,   // the device is there, its reads failed
    Damaged,     // its file system's structures are damaged or in a form not read (compression)
    Unsupported, // no engine reads its file system this way
    Other,
};

// presence: of the volume's device, where it could be checked.
VolumeFailure volumeFailureOf(int resultCode, std::optional<SourcePresence> presence);
// Whether the device must be checked before the code is taken at its word.
bool presenceDecides(int resultCode);

// A failure description as a scan's and an export's summaries read it: with
// anyGone the lost disks' names on the first line, then every line of a volume
// that failed for a cause of its own (and of files the export folder refused).
QString failedVolumesText(bool anyGone, const QStringList& goneNames, const QStringList& causeLines);

class VolumeFailureText {
    Q_DECLARE_TR_FUNCTIONS(VolumeFailureText)
public:
    // One line naming the volume, what went wrong and what to do.
    static QString of(VolumeFailure failure, const QString& volumeName, int resultCode);
    // The heading over a scan's or an export's lines.
    static QString scanHeading();
    static QString exportHeading();
};
