/*
 * Classifies why a volume failed from the engine's result code and, for the codes that
 * presenceDecides picks, from the checked presence of its device. It then words each class as one
 * line for the scan and export summaries.
 */
#include "VolumeFailure.h"

bool presenceDecides(int resultCode)
{
    // Reading, a lost device, and the file system errors an open may raise.
    return resultCode == 7 || resultCode == 8 || resultCode == 12;
}

VolumeFailure volumeFailureOf(int resultCode, std::optional<SourcePresence> presence)
{
    // A gone or refused device outweighs codes 7, 8 and 12. Any other presence, or any other code,
    // falls through to the switch, so code 12 with the device present ends as Other.
    if (presence && presenceDecides(resultCode)) {
        if (*presence == SourcePresence::Gone)
            return VolumeFailure::Gone;
        if (*presence == SourcePresence::Refused)
            return VolumeFailure::Refused;
    }
    // The remaining codes ignore presence: code 3 with the device gone is still Damaged.
    switch (resultCode) {
    case 8:
        // The engine's word holds only where the device could not be checked.
        return presence ? VolumeFailure::ReadError : VolumeFailure::Gone;
    case 7:
        return VolumeFailure::ReadError;
    case 3:
    case 4:
    case 5:
    case 6:
        return VolumeFailure::Damaged;
    case 16:
    case 17:
        return VolumeFailure::Unsupported;
    default:
        return VolumeFailure::Other;
    }
}

QString failedVolumesText(bool anyGone, const QStringList& goneNames, const QStringList& causeLines)
{
    if (!anyGone)
        return causeLines.join(QLatin1Char('\n'));
    // Names are joined with a translated separator and the cause lines follow, one per line: names
    // A and B with cause x give "A, B" and then "x".
    QString description = goneNames.join(QCoreApplication::translate("DocumentManager", ", "));
    if (!causeLines.isEmpty())
        description += QLatin1Char('\n') + causeLines.join(QLatin1Char('\n'));
    return description;
}

QString VolumeFailureText::of(VolumeFailure failure, const QString& volumeName, int resultCode)
{
    switch (failure) {
    case VolumeFailure::Gone:
        // Listed under the disconnected disks, by name.
        return volumeName;
    case VolumeFailure::Refused:
        return tr("%1: the system refused access to the device. Start the program with administrator rights, or "
                  "check the device's permissions, then try again.")
            .arg(volumeName);
    case VolumeFailure::ReadError:
        return tr("%1: read errors, the disk could not be read in full. Copy it to an image file and scan the image.")
            .arg(volumeName);
    case VolumeFailure::Damaged:
        return tr("%1: the file system is damaged, or stores files in a form this program does not read (such as "
                  "compression); those files cannot be recovered.")
            .arg(volumeName);
    case VolumeFailure::Unsupported:
        return tr("%1: this file system cannot be read this way. Scan the whole disk instead.").arg(volumeName);
    case VolumeFailure::Other:
        break;
    }
    // Other, and any value not handled above, gets the generic line carrying the raw code.
    return tr("%1: an error stopped the work (code %2). Please try again.").arg(volumeName).arg(resultCode);
}

QString VolumeFailureText::scanHeading()
{
    return tr("Some volumes could not be scanned in full:");
}

QString VolumeFailureText::exportHeading()
{
    return tr("Some files could not be recovered:");
}
