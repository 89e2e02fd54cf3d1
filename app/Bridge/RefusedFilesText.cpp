/*
 * Builds the translated summary lines for refused files: one per cause with a positive count, with
 * the count formatted for display and the folder shown with native separators.
 */
#include "RefusedFilesText.h"

#include "DisplayLocale.h"

#include <QDir>
#include <QStringList>

QString RefusedFilesText::of(RecoveryFailureTable::Refusal why, const QString& folder, int files)
{
    // A zero or negative count gives an empty string, which linesOf skips.
    if (files <= 0)
        return QString();
    const QString count = formatCount(quint64(files));
    const QString where = QDir::toNativeSeparators(folder);
    if (why == RecoveryFailureTable::Refusal::NoUserIds)
        return tr("Files not written: %1. They could not be written into %2 as your user. Start the program again, "
                  "then export the missing files again.")
            .arg(count, where);
    return tr("Files not written: %1. The export folder %2 changed while files were written into it (it was moved, "
              "replaced, or its permissions changed). Check the folder, then export the missing files again.")
        .arg(count, where);
}

QStringList RefusedFilesText::linesOf(const RecoveryFailureTable& table, const QString& folder)
{
    QStringList lines;
    // Causes are listed in a fixed order: the changed folder first, then the missing user ids.
    for (const auto why : {RecoveryFailureTable::Refusal::FolderChanged, RecoveryFailureTable::Refusal::NoUserIds}) {
        const QString line = of(why, folder, table.refusedCount(why));
        if (!line.isEmpty())
            lines.append(line);
    }
    return lines;
}
