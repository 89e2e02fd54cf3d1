// Language detection from the locale, the stored choice, loading from the
// compiled-in translations, the name table in German, and the .ts files'
// finished entries keeping their placeholders and tags.
#include "HangGuard.h"
#include "LanguageSettings.h"
#include "NameTable.h"
#include "SizeText.h"

#include "MountSupport.h"
#include "TestHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QLibraryInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

#include <cstdio>
#include <cstring>

namespace {

// Child mode: "--start [code]" runs start-up's language steps (or picks the
// code) and prints "<code> <file> <signals>".
int startInChild(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    setApplicationNames();
    LanguageSettings& languages = LanguageSettings::instance();
    int emitted = 0;
    QObject::connect(&languages, &LanguageSettings::languageChanged, [&] { ++emitted; });
    // With a code on the command line, that code is chosen; otherwise the language detected at
    // start-up is used. The output has four fields, for example "11 ko-kr.qm 1 1": code, file
    // name, whether it loaded, and how many languageChanged signals were emitted.
    const int code = argc > 2 ? std::atoi(argv[2]) : languages.language();
    const bool loaded = languages.setLanguage(code);
    std::printf("%d %s %d %d", code, qPrintable(LanguageSettings::translationFileName(code)), loaded ? 1 : 0,
                emitted);
    return 0;
}

QStringList placeholders(const QString& text)
{
    // Collects %1, %L1, %n and every tag, then sorts them. A translation may reorder them but must
    // keep each one, and keep it as often as the source has it.
    static const QRegularExpression pattern(QStringLiteral("%L?\\d+|%n|<[^>]*>"));
    QStringList found;
    for (auto it = pattern.globalMatch(text); it.hasNext();)
        found << it.next().captured(0);
    found.sort();
    return found;
}

}

class LanguageSettingsTest : public QObject {
    Q_OBJECT

    QTemporaryDir home_;

    // LC_ALL sets the child's locale. If the child gives no answer in time, "<no answer>" is
    // returned, which matches no expected output.
    QString runChild(const QString& locale, const QStringList& extra = {})
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LC_ALL", locale);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), QStringList{"--start"} + extra);
        if (!child.waitForFinished(kHangGuardMs))
            return QStringLiteral("<no answer>");
        return QString::fromUtf8(child.readAllStandardOutput());
    }

    // Each name gets its own folder under home_, so a stored choice from one case does not carry
    // over into another.
    void useFreshHome(const QString& name)
    {
        const QString base = home_.filePath(name);
        QDir().mkpath(base);
        useTestHome(base);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(home_.isValid());
        setApplicationNames();
    }

    void systemLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("answer");
        // Rows that map to no translation (Hong Kong, British, C) fall back to English, code 0.
        // Brazilian Portuguese is mapped to the pt-pt file.
        QTest::newRow("Korean") << "ko_KR.UTF-8" << "11 ko-kr.qm 1 1";
        QTest::newRow("Hong Kong") << "zh_HK.UTF-8" << "0 en-us.qm 1 1";
        QTest::newRow("British") << "en_GB.UTF-8" << "0 en-us.qm 1 1";
        QTest::newRow("Brazilian") << "pt_BR.UTF-8" << "7 pt-pt.qm 1 1";
        QTest::newRow("Traditional Chinese") << "zh_TW.UTF-8" << "2 zh-tw.qm 1 1";
        QTest::newRow("Indonesian") << "id_ID.UTF-8" << "10 id-id.qm 1 1";
        QTest::newRow("C") << "C" << "0 en-us.qm 1 1";
    }

    void systemLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, answer);
        useFreshHome(QString::fromLatin1(QTest::currentDataTag()));
        QCOMPARE(runChild(locale), answer);
    }

    void storedGermanWins()
    {
        useFreshHome("german");
        // The first run stores German (4) chosen under a French locale. The next run under a
        // Korean locale still loads German. A stored value that is not a number gives English, not
        // the locale's Korean.
        QCOMPARE(runChild("fr_FR.UTF-8", {"4"}), QStringLiteral("4 de-de.qm 1 1"));
        QCOMPARE(runChild("ko_KR.UTF-8"), QStringLiteral("4 de-de.qm 1 1"));
        QSettings().setValue("Language", "not a number");
        QCOMPARE(runChild("ko_KR.UTF-8"), QStringLiteral("0 en-us.qm 1 1"));
    }

    // Pointing the translation root at an empty folder makes loading German fail. Neither the
    // stored value 9 nor the signal may change then; the second, successful attempt stores 4 and
    // emits once.
    void failedLoadChangesNothing()
    {
        useFreshHome("failed");
        QTemporaryDir empty;
        LanguageSettings& languages = LanguageSettings::instance();
        QSignalSpy spy(&languages, &LanguageSettings::languageChanged);
        QSettings().setValue("Language", 9);
        LanguageSettings::setTranslationRoot(empty.path());
        QVERIFY(!languages.setLanguage(LanguageSettings::LanguageGerman));
        LanguageSettings::setTranslationRoot(":/translations/");
        QCOMPARE(spy.count(), 0);
        QCOMPARE(QSettings().value("Language").toInt(), 9);
        QVERIFY(languages.setLanguage(LanguageSettings::LanguageGerman));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<LanguageSettings::LanguageType>(), LanguageSettings::LanguageGerman);
        QCOMPARE(QSettings().value("Language").toInt(), 4);
    }

    void germanNames()
    {
        QVERIFY(LanguageSettings::instance().setLanguage(LanguageSettings::LanguageGerman));
        fillNameTable();
        QCOMPARE(translatedNameForCode(14), QStringLiteral("Papierkorb"));
        QCOMPARE(translatedNameForText("$RECYCLE.BIN"), QStringLiteral("Papierkorb"));
        QCOMPARE(englishNameForCode(14), QStringLiteral("Recycle Bin"));
        // Numbers go with the chosen language, whatever the system's is.
        QCOMPARE(formatFileSize(617470000, 2, false), QStringLiteral("588,87 MB"));
        QVERIFY(LanguageSettings::instance().setLanguage(LanguageSettings::LanguageEnglish));
        fillNameTable();
        QCOMPARE(translatedNameForCode(14), QStringLiteral("Recycle Bin"));
        QCOMPARE(formatFileSize(617470000, 2, false), QStringLiteral("588.87 MB"));
    }

    // Qt's own dialogs (the folder picker) speak the chosen language too,
    // where Qt has a translation of it; English otherwise.
    void qtDialogsFollowTheLanguage_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("lookIn");
        QTest::newRow("German") << int(LanguageSettings::LanguageGerman) << "Suchen in:";
        QTest::newRow("French") << int(LanguageSettings::LanguageFrench) << "Voir dans :";
        QTest::newRow("Japanese") << int(LanguageSettings::LanguageJapanese) << "\u30A2\u30C9\u30EC\u30B9:";
        QTest::newRow("Portuguese") << int(LanguageSettings::LanguagePortuguese) << "Procurar em:";
        // Qt has none of these two: the picker's texts are in our files.
        QTest::newRow("Vietnamese") << int(LanguageSettings::LanguageVietnamese) << "T\u00ECm trong:";
        QTest::newRow("Indonesian") << int(LanguageSettings::LanguageIndonesian) << "Lihat di:";
        QTest::newRow("back to English") << int(LanguageSettings::LanguageEnglish) << "Look in:";
    }

    void qtDialogsFollowTheLanguage()
    {
        QFETCH(int, code);
        QFETCH(QString, lookIn);
        const QString folder = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
        // Without Qt's own translations installed, this test is skipped or fails, depending on
        // SKIP_OR_FAIL.
        if (!QFile::exists(folder + QStringLiteral("/qtbase_de.qm")))
            SKIP_OR_FAIL(false, QStringLiteral("Qt's translations (qttranslations5-l10n) are not installed"));
        useFreshHome(QStringLiteral("qt-dialogs"));
        QVERIFY(LanguageSettings::instance().setLanguage(code));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), lookIn);
        const QString choose = QCoreApplication::translate("QFileDialog", "&Choose");
        // "&Choose" and "Cancel" must stay untranslated exactly in the English row and be
        // translated in every other row.
        QCOMPARE(choose == QLatin1String("&Choose"), lookIn == QLatin1String("Look in:"));
        const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
        QCOMPARE(cancel == QLatin1String("Cancel"), lookIn == QLatin1String("Look in:"));
    }

    void everyTranslationLoads()
    {
        // Codes 0 to 12 cover thirteen languages, matching the thirteen .ts files counted below.
        for (int code = 0; code <= 12; ++code) {
            QTranslator translator;
            QVERIFY2(translator.load(":/translations/" + LanguageSettings::translationFileName(code)),
                     qPrintable(LanguageSettings::translationFileName(code)));
        }
    }

    void finishedEntriesKeepPlaceholdersAndTags()
    {
        QDirIterator files(QStringLiteral(VELMORA_SOURCE_DIR "/app/translations"), {"*.ts"});
        int files_seen = 0;
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            ++files_seen;
            QXmlStreamReader xml(&file);
            QString source;
            while (!xml.atEnd()) {
                if (xml.readNext() != QXmlStreamReader::StartElement)
                    continue;
                // The latest source text is remembered for the translation element that follows
                // it.
                if (xml.name() == QLatin1String("source")) {
                    source = xml.readElementText();
                } else if (xml.name() == QLatin1String("translation")) {
                    const bool unfinished = xml.attributes().value("type") == QLatin1String("unfinished");
                    // A plural message holds one text per form; each keeps the placeholders.
                    QStringList forms;
                    QString text;
                    // Reads up to the closing translation element, gathering plain text and any
                    // numerusform texts.
                    while (xml.readNext() != QXmlStreamReader::EndElement || xml.name() != QLatin1String("translation")) {
                        if (xml.isCharacters())
                            text += xml.text();
                        else if (xml.isStartElement() && xml.name() == QLatin1String("numerusform"))
                            forms << xml.readElementText();
                        // Stops at the end of a broken file instead of looping forever; the parse
                        // error is checked after the loop.
                        if (xml.atEnd())
                            break;
                    }
                    // A translation without plural forms is treated as a single form.
                    if (forms.isEmpty())
                        forms << text;
                    const QString translation = forms.join(QString());
                    if (unfinished) {
                        // An unfinished entry must be empty, so no half-done text gets loaded.
                        QVERIFY2(translation.isEmpty(), qPrintable(file.fileName() + ": " + source));
                        continue;
                    }
                    for (const QString& form : forms) {
                        // Each finished form must be non-empty and carry the same sorted
                        // placeholders and tags as its source.
                        QVERIFY2(!form.isEmpty(), qPrintable(file.fileName() + ": " + source));
                        QCOMPARE(placeholders(form), placeholders(source));
                    }
                }
            }
            QVERIFY2(!xml.hasError(), qPrintable(file.fileName() + ": " + xml.errorString()));
        }
        QCOMPARE(files_seen, 13);
    }
};

int main(int argc, char** argv)
{
    // Child mode, used by runChild, handles --start and returns before the test runner starts.
    if (argc >= 2 && std::strcmp(argv[1], "--start") == 0)
        return startInChild(argc, argv);
    QCoreApplication app(argc, argv);
    LanguageSettingsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "LanguageSettingsTest.moc"
