#pragma once
// The line of an export's summary for files that were not written because
// the export folder refused them: what happened, where, and how many.
#include "RecoveryFailureTable.h"

#include <QCoreApplication>
#include <QString>

class RefusedFilesText {
    Q_DECLARE_TR_FUNCTIONS(RefusedFilesText)
public:
    // Empty when no file was refused for that cause.
    static QString of(RecoveryFailureTable::Refusal why, const QString& folder, int files);
    // A line for each cause the table counted.
    static QStringList linesOf(const RecoveryFailureTable& table, const QString& folder);
};
