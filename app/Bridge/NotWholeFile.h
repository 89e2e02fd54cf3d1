#pragma once
#include <QMetaType>
#include <QString>
#include <QVector>

// A file of an export that is not whole: where it was (or would have been)
// written below the export folder, and the engine's FileDataState saying why
// (1 guessed, 2 cut, 3 no data: nothing written).
struct NotWholeFile {
    QString path;
    quint8 dataState = 0;
};
using NotWholeFiles = QVector<NotWholeFile>;

Q_DECLARE_METATYPE(NotWholeFiles)
