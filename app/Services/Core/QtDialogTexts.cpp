/*
 * Lists the texts of Qt's folder picker under the Qt class contexts Qt looks them up in.
 * QT_TRANSLATE_NOOP only marks them for the translation extraction tool and returns the text
 * untranslated, so they reach the program's translation files. There, the program's translator,
 * searched before Qt's, supplies them at run time.
 */
#include "QtDialogTexts.h"

namespace {

// context must equal the Qt class name exactly, or the lookup under that context finds nothing.
struct QtText {
    const char* context;
    const char* text;
};

// The folder picker's labels, buttons, tool tips and columns.
const QtText texts[] = {
    {"QFileDialog", QT_TRANSLATE_NOOP("QFileDialog", "Look in:")},
    {"QFileDialog", QT_TRANSLATE_NOOP("QFileDialog", "Directory:")},
    {"QFileDialog", QT_TRANSLATE_NOOP("QFileDialog", "&Choose")},
    {"QFileDialog", QT_TRANSLATE_NOOP("QFileDialog", "Files of type:")},
    {"QFileDialog", QT_TRANSLATE_NOOP("QFileDialog", "Directories")},
    {"QFileDialog", QT_TRANSLATE_NOOP("QFileDialog", "Back")},
    {"QFileDialog", QT_TRANSLATE_NOOP("QFileDialog", "Forward")},
    {"QFileDialog", QT_TRANSLATE_NOOP("QFileDialog", "Parent Directory")},
    {"QFileDialog", QT_TRANSLATE_NOOP("QFileDialog", "Create New Folder")},
    {"QFileDialog", QT_TRANSLATE_NOOP("QFileDialog", "List View")},
    {"QFileDialog", QT_TRANSLATE_NOOP("QFileDialog", "Detail View")},
    {"QFileDialog", QT_TRANSLATE_NOOP("QFileDialog", "New Folder")},
    {"QFileDialog", QT_TRANSLATE_NOOP("QFileDialog", "Recent Places")},
    {"QFileDialog", QT_TRANSLATE_NOOP("QFileDialog", "My Computer")},
    {"QFileSystemModel", QT_TRANSLATE_NOOP("QFileSystemModel", "Name")},
    {"QFileSystemModel", QT_TRANSLATE_NOOP("QFileSystemModel", "Size")},
    {"QFileSystemModel", QT_TRANSLATE_NOOP("QFileSystemModel", "Type")},
    {"QFileSystemModel", QT_TRANSLATE_NOOP("QFileSystemModel", "Date Modified")},
    {"QPlatformTheme", QT_TRANSLATE_NOOP("QPlatformTheme", "Cancel")},
};

}

// For example, the first entry gives "QFileDialog|Look in:".
QStringList qtDialogTexts()
{
    QStringList all;
    for (const QtText& text : texts)
        all << QStringLiteral("%1|%2").arg(QLatin1String(text.context), QLatin1String(text.text));
    return all;
}
