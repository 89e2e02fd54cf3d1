#pragma once
#include <QCoreApplication>
#include <QString>

// What the program says of a found file that is not whole, in the chosen
// language; empty for a whole file.
class FileDataStateText {
    Q_DECLARE_TR_FUNCTIONS(FileDataStateText)
public:
    // state: the engine's FileDataState (0 whole, 1 guessed, 2 cut, 3 no data).
    static QString of(quint32 state);
};
