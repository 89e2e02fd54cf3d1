#pragma once
// Qt's own dialogs (the folder picker) speak the chosen language through Qt's
// translations, which Qt does not have for every language of the program:
// their visible texts, under Qt's own contexts, are in the program's
// translation files too (translated as Qt translates them where it does).
#include <QStringList>

// "context|text" of each such text.
QStringList qtDialogTexts();
