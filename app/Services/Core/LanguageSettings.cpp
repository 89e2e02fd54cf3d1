/*
 * Gives each language code its own translation file and Qt translation name, detects the system
 * language from the locale name, and loads, activates and stores a chosen language. The single
 * instance installs its two translators once, in its constructor, and setLanguage only reloads
 * them in place. Qt searches installed translators newest first, so installing the program's
 * translator after Qt's lets the program's texts win where both have one, such as the folder
 * picker's.
 */
#include "LanguageSettings.h"

#include "DisplayLocale.h"
#include "spdlog_qt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QTranslator>

#include <cstdio>

namespace {

// Indexed directly by LanguageType code, as QtTranslationNames is: both arrays must keep 13
// entries in enum order.
const char* const TranslationFiles[] = {
    "en-us.qm", "zh-cn.qm", "zh-tw.qm", "it-it.qm", "de-de.qm", "fr-fr.qm", "es-es.qm",
    "pt-pt.qm", "ja-jp.qm", "ru-ru.qm", "id-id.qm", "ko-kr.qm", "vi-vn.qm",
};

// Qt's own translations by language code; Qt has none for Portugal's
// Portuguese (Brazil's is close), Indonesian or Vietnamese.
const char* const QtTranslationNames[] = {
    "", "qtbase_zh_CN", "qtbase_zh_TW", "qtbase_it", "qtbase_de", "qtbase_fr", "qtbase_es",
    "qtbase_pt_BR", "qtbase_ja", "qtbase_ru", "", "qtbase_ko", "",
};

// Tested in this order; Korean comes before Indonesian.
const struct {
    // A substring looked for anywhere in QLocale::system().name(). For example "de_DE" contains
    // "de_", and "pt_BR" contains "pt_" and gives 7.
    const char* test;
    // The LanguageType chosen when test matches. A name that matches no entry, such as "zh_HK",
    // falls back to English.
    int code;
} LocaleTests[] = {
    {"en_", 0}, {"zh_CN", 1}, {"zh_TW", 2}, {"it_", 3}, {"de_", 4}, {"fr_", 5}, {"es_", 6},
    {"pt_", 7}, {"ja_", 8},   {"ru_", 9},   {"ko_", 11}, {"id_", 10}, {"vi_", 12},
};

// A function-local static, so setTranslationRoot can move it before the first load; it always ends
// in '/'.
QString& translationRoot()
{
    static QString root = QStringLiteral(":/translations/");
    return root;
}

}

// Never deleted: both installed translators are its children and must outlive every lookup.
LanguageSettings& LanguageSettings::instance()
{
    static LanguageSettings* settings = new LanguageSettings;  // lives as long as the application's translator
    return *settings;
}

LanguageSettings::LanguageSettings()
    : translator_(new QTranslator(this)), qtTranslator_(new QTranslator(this))
{
    // Registers the compiled-in translations resource so that paths under ":/translations/"
    // resolve.
    Q_INIT_RESOURCE(translations);
    // Registration lets languageChanged carry the enum across queued connections.
    qRegisterMetaType<LanguageSettings::LanguageType>("LanguageSettings::LanguageType");
    // Installed first, so the program's translator, installed next, is searched before it.
    QCoreApplication::installTranslator(qtTranslator_);
    QCoreApplication::installTranslator(translator_);
}

int LanguageSettings::language()
{
    // A stored value is returned as it is, with no range check. A non-numeric value converts to 0,
    // which is English.
    const QVariant stored = QSettings().value(QStringLiteral("Language"));
    if (stored.isValid() && !stored.isNull())
        return stored.toInt();
    current_ = systemLanguage();
    return current_;
}

int LanguageSettings::systemLanguage() const
{
    const QString name = QLocale::system().name();
    logInfo(QStringLiteral("system language:%1").arg(name));
    // The first entry in LocaleTests order that matches wins.
    for (const auto& entry : LocaleTests)
        if (name.contains(QLatin1String(entry.test)))
            return entry.code;
    return LanguageEnglish;
}

QString LanguageSettings::translationFileName(int code)
{
    // For example, -1 or 13 both give "en-us.qm".
    if (code < 0 || code >= static_cast<int>(std::size(TranslationFiles)))
        code = LanguageEnglish;
    return QString::fromLatin1(TranslationFiles[code]);
}

QString LanguageSettings::qtTranslationName(int code)
{
    // An empty name means there is no Qt translation for that code.
    if (code < 0 || code >= static_cast<int>(std::size(QtTranslationNames)))
        return QString();
    return QString::fromLatin1(QtTranslationNames[code]);
}

void LanguageSettings::setTranslationRoot(const QString& root)
{
    // For example, "/tmp/tr" becomes "/tmp/tr/", so the concatenation in setLanguage forms a valid
    // path.
    translationRoot() = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
}

bool LanguageSettings::setLanguage(int code)
{
    const QString path = translationRoot() + translationFileName(code);
    // Returns before current_, the settings and the signal are touched.
    if (!translator_->load(path)) {
        std::fprintf(stderr, "error: load %s failed.\n", path.toLocal8Bit().constData());
        return false;
    }
    // A language without Qt's texts (or without the package) leaves them in English.
    const QString qtName = qtTranslationName(code);
    if (qtName.isEmpty() || !qtTranslator_->load(qtName, QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
        qtTranslator_->load(QString());
    current_ = code;
    setDisplayLanguage(code);
    // Stored only after a successful load.
    QSettings().setValue(QStringLiteral("Language"), code);
    emit languageChanged(static_cast<LanguageType>(code));
    return true;
}
