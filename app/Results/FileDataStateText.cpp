/*
 * Returns the translated label for a FileDataState number; 0 and unknown values give an empty
 * string.
 */
#include "FileDataStateText.h"

QString FileDataStateText::of(quint32 state)
{
    switch (state) {
    case 1: return tr("Guessed");
    case 2: return tr("Partly recovered");
    case 3: return tr("Overwritten: no data left");
    default: return QString();
    }
}
