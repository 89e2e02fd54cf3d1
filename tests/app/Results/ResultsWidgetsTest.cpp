// The state indicator, the lost-partition tip and the information panel.
#include "DocumentManager.h"
#include "ImageResources.h"
#include "LanguageSettings.h"
#include "CheckableHeaderView.h"
#include "FileBrowserDelegate.h"
#include "FileBrowserModel.h"
#include "LostTipWidget.h"
#include "ModelTestSupport.h"
#include "RecoverFileInfoPanel.h"
#include "RecoverFileInfoPanelProviderDelegate.h"
#include "RecoveryStateIndicator.h"
#include "SearchGuideDialog.h"
#include "XBusyIndicator.h"
#include "XImageBox.h"
#include "XLabel.h"
#include "XPushButton.h"
#include "PaintedTexts.h"

#include "NameTable.h"
#include "PaintRecorder.h"

#include "DataRecovery/DataRecoveryInfo.h"
#include "HangGuard.h"

#include <QApplication>
#include <QListView>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTest>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QScopeGuard>

#include <memory>

using namespace ModelTest;

namespace {

// QTextDocument parses the HTML and gives back only what a reader would see, so a formatted row
// can be compared with plain text; tags that the row escaped come back as their literal
// characters, while real tags drop out.
QString plain(const QString& html)
{
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

// The lowest row of a widget's text, from its pixels: drawn at two heights
// (the text laid out from the top, anything centred moved), the dark pixels
// both drawings share; -1 where there are none.
int lowestTextRow(QWidget* widget, int width, int height)
{
    // The height first, then the height plus 200: rows that are laid out from the top stay put,
    // and anything centred moves down by 100, so its dark pixels rarely line up in both images.
    widget->setGeometry(0, 0, width, height);
    const QImage first = widget->grab().toImage();
    widget->setGeometry(0, 0, width, height + 200);
    const QImage second = widget->grab().toImage();
    // The scan runs from the bottom up, so the first shared dark pixel gives the lowest row. Both
    // images are read at the first image's size, which is safe because the second is taller. A
    // grey value under 128 counts as dark.
    for (int y = first.height() - 1; y >= 0; --y)
        for (int x = 0; x < first.width(); ++x)
            if (qGray(first.pixel(x, y)) < 128 && qGray(second.pixel(x, y)) < 128)
                return y;
    return -1;
}

} // namespace

// Each private slot is one test. A slot ending in _data feeds rows to the slot of the same name,
// which runs once per row.
class ResultsWidgetsTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before every other slot. Later tests call fillNameTable again after they switch
    // the language, to refresh the names.
    void initTestCase()
    {
        fillNameTable();
        initImageResources();
    }

    // Each row pairs a state number with every text visible in that state. The link line is given
    // as raw HTML, so visibleTexts must return the label's markup as it stands.
    void indicatorStates_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("scanning") << 0 << QStringList{"Scanning data, please wait..."};
        QTest::newRow("nothing found") << 1 << QStringList{"No files found, please try again."};
        QTest::newRow("searching") << 2 << QStringList{"Searching files, please wait..."};
        QTest::newRow("no search result")
            << 3
            << QStringList{"No files found...", "1. Try again after the scan is complete.",
                           "2. Please make sure that you've entered correct words.",
                           "<p>3. The name of the file may be lost. Please <a href=\"123\">search it here</a>.</p>"};
        QTest::newRow("filtering") << 4 << QStringList{"Filtering data, please wait..."};
        QTest::newRow("no filter result")
            << 5
            << QStringList{"No files found...", "1. Wait until the scan is complete and try again.",
                           "2. You can try to reduce filters."};
    }

    // The indicator starts at state 0 and is shown before it switches, so every row tests a change
    // away from scanning. Both lists are sorted because the order of visibleTexts is not part of
    // the check. The movie may run only in states 0 and 2 and the spinner may spin only in 4.
    // spinner() is null-checked because it may not exist.
    void indicatorStates()
    {
        QFETCH(int, state);
        QFETCH(QStringList, texts);
        RecoveryStateIndicator indicator;
        indicator.setState(0);
        indicator.show();
        indicator.setState(state);
        QCOMPARE(indicator.state(), state);
        QStringList shown = indicator.visibleTexts();
        shown.sort();
        texts.sort();
        QCOMPARE(shown, texts);
        QCOMPARE(indicator.movie()->state() == QMovie::Running, state == 0 || state == 2);
        QCOMPARE(indicator.spinner() && indicator.spinner()->isSpinning(), state == 4);
    }

    // Hiding stops the movie. Setting the same state 0 again restarts it, even though the widget
    // is still hidden.
    void indicatorLinkHidingAndLanguage()
    {
        RecoveryStateIndicator indicator;
        indicator.setState(0);
        indicator.show();
        indicator.hide();
        QVERIFY(indicator.movie()->state() != QMovie::Running);
        indicator.setState(0);
        QCOMPARE(indicator.movie()->state(), QMovie::Running);

        indicator.setState(3);
        // The href "123" matches the link in the state-3 text, and a single activation must emit
        // exactly one guide signal.
        QSignalSpy guide(&indicator, &RecoveryStateIndicator::clickToSearchGuidence);
        emit indicator.linkLabel()->linkActivated(QStringLiteral("123"));
        QCOMPARE(guide.count(), 1);
        indicator.setState(5);
        QVERIFY(indicator.linkLabel()->isHidden());
        indicator.setState(1);
        const int pages = indicator.pages()->count();
        // Every label is blanked first, so the text that reappears after the LanguageChange event
        // can only come from the indicator reloading its strings.
        for (XLabel* label : indicator.findChildren<XLabel*>())
            label->setText(QString());
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(&indicator, &change);
        QCOMPARE(indicator.visibleTexts(), QStringList{"No files found, please try again."});
        QCOMPARE(indicator.pages()->count(), pages);  // pages are kept, never rebuilt
        indicator.setState(9);                        // unknown: no page change
        QCOMPARE(indicator.visibleTexts(), QStringList{"No files found, please try again."});
    }

    // Codes 18 and 16 hide the tip, so their empty titles are never compared.
    void lostTipKinds_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("title");
        QTest::newRow("lost partition") << 6 << true << "What is a \"Lost Partition\"?";
        QTest::newRow("lost partition folder") << 8 << true << "What is a \"Lost Partition\"?";
        QTest::newRow("unmounted") << 9 << true << "What is an \"Unmounted Partition\"?";
        QTest::newRow("unallocated") << 12 << true << "What is an \"Unallocated Partition\"?";
        QTest::newRow("lost names") << 17 << true << "What are \"Lost-name files\"?";
        QTest::newRow("lost paths") << 18 << false << "";
        QTest::newRow("plain folder") << 16 << false << "";
    }

    void lostTipKinds()
    {
        QFETCH(int, code);
        QFETCH(bool, shown);
        QFETCH(QString, title);
        // The tip sits in a shown window so that isVisible reflects the tip's own state; a child
        // of an unshown window would report false whatever setKind did.
        QWidget window;
        auto* tip = new LostTipWidget(&window);
        window.show();
        tip->setKind(quint8(code));
        QCOMPARE(tip->isVisible(), shown);
        if (shown)
            QCOMPARE(tip->title(), title);
    }

    void closedKindsStayClosed()
    {
        QWidget window;
        auto* tip = new LostTipWidget(&window);
        window.show();
        // After the close button is pressed at kind 6, kind 7 also stays hidden, so one close
        // covers more than the kind that was shown. Kind 9 still appears. The value 2 for
        // closedKinds is pinned as the code returns it.
        tip->setKind(6);
        QVERIFY(tip->isVisible());
        tip->closeButton()->click();
        QVERIFY(!tip->isVisible());
        QCOMPARE(tip->closedKinds(), 2);
        tip->setKind(7);
        QVERIFY(!tip->isVisible());
        tip->setKind(9);
        QVERIFY(tip->isVisible());
        // This system mounts on folders; it has no drive letters to speak of.
        QCOMPARE(tip->body(),
                 QStringLiteral("A partition appears unmounted when it is hidden or not mounted on any folder."));
    }

    // Laid out in English, the tip asks its layout for the height the French
    // text needs once the language changes: a layout keeps what a widget asked
    // for until it asks again, and the second line was cut.
    void heightFollowsTheLanguage()
    {
        // A fixed width of 420 keeps the wrapping the same in both languages, so only the text
        // decides the height. The stretch takes the spare room below the tip.
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* tip = new LostTipWidget(&window);
        tip->setFixedWidth(420);
        layout->addWidget(tip);
        layout->addStretch();
        window.show();
        tip->setKind(17);
        // This waits until the layout's height inside its margins equals the tip's own height
        // hint, which means the layout has taken in what the tip asked for.
        QTRY_COMPARE_WITH_TIMEOUT(layout->sizeHint().height() - layout->contentsMargins().top() - layout->contentsMargins().bottom(),
                     tip->sizeHint().height(), kHangGuardMs);
        const int english = tip->sizeHint().height();
        QVERIFY(LanguageSettings::instance().setLanguage(LanguageSettings::LanguageFrench));
        // The guard resets the language to English even when a later check returns early, so the
        // tests that follow still run in English.
        const auto restore = qScopeGuard([] { LanguageSettings::instance().setLanguage(LanguageSettings::LanguageEnglish); });
        // On failure, the message prints the English height for comparison.
        QVERIFY2(tip->sizeHint().height() > english, qPrintable(QString::number(english)));
        QTRY_COMPARE_WITH_TIMEOUT(layout->sizeHint().height() - layout->contentsMargins().top() - layout->contentsMargins().bottom(),
                     tip->sizeHint().height(), kHangGuardMs);
    }

    // The tip tells the text-fit check the height its title and body need against
    // the height it has: a tip cut at the bottom shows as cut, in every language.
    void paintedTextsMeasureTheHeight_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("English") << int(LanguageSettings::LanguageEnglish);
        QTest::newRow("German") << int(LanguageSettings::LanguageGerman);
        QTest::newRow("Japanese") << int(LanguageSettings::LanguageJapanese);
    }
    // Each row switches to one language and measures the unmounted-partition tip (kind 9) at a
    // width of 420.
    void paintedTextsMeasureTheHeight()
    {
        QFETCH(int, language);
        QVERIFY(LanguageSettings::instance().setLanguage(language));
        const auto restore = qScopeGuard([] { LanguageSettings::instance().setLanguage(LanguageSettings::LanguageEnglish); });
        QWidget window;
        auto* tip = new LostTipWidget(&window);
        window.show();
        tip->setKind(9);
        const int width = 420;
        // When the tip is sized to exactly what heightForWidth asks for, both the title and the
        // body must report needed at or below available.
        tip->setGeometry(0, 0, width, tip->heightForWidth(width));
        QVector<PaintedText> texts = tip->paintedTexts();
        QCOMPARE(texts.size(), 2);
        QCOMPARE(texts[1].text, tip->body());
        for (const PaintedText& text : texts)
            QVERIFY2(text.needed <= text.available, qPrintable(text.text));
        // A line lower than the tip: its body is cut.
        tip->setGeometry(0, 0, width, texts[1].needed - 5);
        texts = tip->paintedTexts();
        QVERIFY(texts[1].needed > texts[1].available);
        // Apart from the tip's own layout, by its pixels: its text's lowest row
        // lies within the height it asks for, and a height that cuts that row
        // is told cut.
        const int asked = tip->heightForWidth(width);
        // lowestTextRow grows the tip to asked+400 and then asked+600, far beyond what it asks
        // for, so no text can be cut and the lowest dark row shows where the text really ends.
        const int lowest = lowestTextRow(tip, width, asked + 400);
        QVERIFY2(lowest >= 0, "no text painted");
        QVERIFY2(lowest < asked, qPrintable(QStringLiteral("text down to row %1, %2 asked").arg(lowest).arg(asked)));
        // A height equal to the lowest row keeps rows 0 to lowest-1 only. For example, with lowest
        // at 87, row 87 falls outside, so the body must report that it needs more than it has.
        tip->setGeometry(0, 0, width, lowest);
        texts = tip->paintedTexts();
        QVERIFY2(texts[1].needed > texts[1].available, qPrintable(QString::number(lowest)));
    }

    // The pill of a file without data breaks only between words: in Japanese
    // after the colon, never inside "データなし"; each line says its room.
    void statePillNeverBreaksAWord()
    {
        QVERIFY(LanguageSettings::instance().setLanguage(LanguageSettings::LanguageJapanese));
        const auto restore = qScopeGuard([] { LanguageSettings::instance().setLanguage(LanguageSettings::LanguageEnglish); });
        // A one-item model is enough here: the delegate reads only the name and DataStateRole from
        // the index.
        QStandardItemModel model;
        auto* item = new QStandardItem(QStringLiteral("DSC01931.JPG"));
        item->setData(int(DataNone), FileBrowserModel::DataStateRole);
        model.appendRow(item);
        FileBrowserDelegate delegate;
        QStyleOptionViewItem option;
        option.font = QApplication::font();
        const QString whole = QStringLiteral("上書き済み：データなし");
        bool twoLines = false;
        // The width grows from 300 in 4-pixel steps until a two-line layout in which both lines
        // fit; 3000 bounds the loop. If no such width turns up, twoLines stays false and the final
        // check fails.
        for (int width = 300; width < 3000 && !twoLines; width += 4) {
            option.rect = QRect(0, 0, width, 46);
            const QVector<PaintedText> texts = delegate.paintedTexts(option, model.index(0, 0));
            QVERIFY(!texts.isEmpty());
            // Whatever the width, the last entry is always the whole pill text.
            QCOMPARE(texts.last().text, whole);
            if (texts.size() == 2) {
                QCOMPARE(texts[0].text, whole);  // one line, where it fits
                continue;
            }
            // Any layout other than one line must be exactly two lines, split right after the
            // full-width colon.
            QCOMPARE(texts.size(), 3);
            QCOMPARE(texts[0].text, QStringLiteral("上書き済み："));
            QCOMPARE(texts[1].text, QStringLiteral("データなし"));
            twoLines = texts[0].needed <= texts[0].available && texts[1].needed <= texts[1].available;
        }
        QVERIFY(twoLines);
    }

    // The needed height follows the width and the kind: a narrow window wraps the body into more lines.
    void heightFollowsWidthAndKind()
    {
        // The tip has no parent and is never shown: heightForWidth is computed from width and kind
        // alone.
        LostTipWidget tip;
        tip.setKind(17);
        QVERIFY(tip.hasHeightForWidth());
        const int wide = tip.heightForWidth(1200);
        const int narrow = tip.heightForWidth(300);
        QVERIFY2(narrow > wide, qPrintable(QStringLiteral("%1 vs %2").arg(narrow).arg(wide)));
        // Even at 1200 pixels, where the body wraps least, the lost-name tip needs at least 60
        // pixels.
        QVERIFY(wide >= 60);
        // The unmounted tip's text needs less height at 300 than the lost-name tip did at the same
        // width.
        tip.setKind(9);
        QVERIFY(tip.heightForWidth(300) < narrow);
    }

    void panelFieldsAndButton()
    {
        auto manager = std::make_unique<DocumentManager>();
        manager->resetForScan(volumeTarget());
        FoundFile photo;
        // The file name contains tag-like text and an ampersand, to show that the name row and the
        // path row escape markup instead of rendering it.
        photo.path = "\\one\\two\\three\\<b>x<b> & y.jpg";
        // 617470000 / 1048576 = 588.865..., which rounds to the "588.87 MB" expected below.
        photo.size = 617470000;
        manager->onEngineEvent(mountedVolume(), photo.info());
        FoundFile text;
        text.path = "\\notes.zzz";
        manager->onEngineEvent(mountedVolume(), text.info());
        // The manager handles engine events before the records exist, so the test waits for it to
        // go idle, bounded by kHangGuardMs.
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        DocumentInfo* jpg = nullptr;
        DocumentInfo* other = nullptr;
        for (DocumentInfo* r : manager->allFileRecords())
            (DocumentInfo::fileName(r).endsWith(".jpg") ? jpg : other) = r;
        QVERIFY(jpg && other);

        RecoverFileInfoPanel panel;
        panel.resize(230, 600);
        panel.show();
        QSignalSpy open(&panel, &RecoverFileInfoPanel::openClicked);
        // With no document set, the five rows already exist, the button reads Open, and a click
        // emits nothing.
        QCOMPARE(panel.rows()->rowCount(), 5);
        QCOMPARE(panel.button()->text(), QStringLiteral("Open"));
        panel.button()->click();
        QCOMPARE(open.count(), 0);

        panel.setDocument(QVariant::fromValue(jpg));
        QCOMPARE(panel.button()->text(), QStringLiteral("Preview"));
        // Row 0 holds only the name. formatRow adds the "Name" label and escapes the value, which
        // plain then shows as literal text.
        const QString nameRow = RecoverFileInfoPanelProviderDelegate::formatRow(0, panel.rows()->item(0)->text());
        QCOMPARE(plain(nameRow), QStringLiteral("Name\n<b>x<b> & y.jpg"));
        QCOMPARE(panel.rows()->item(2)->text(), QStringLiteral("Photo"));
        QCOMPARE(panel.rows()->item(3)->text(), QStringLiteral("588.87 MB"));
        // A list model holding the same record is kept so that its size text can be checked
        // against the language switch below.
        FileBrowserModel list;
        list.setDocuments({jpg});
        // The path row puts the volume name first and turns the backslash path into forward
        // slashes.
        QCOMPARE(panel.rows()->item(4)->text(), QStringLiteral("sdb1/one/two/three/<b>x<b> & y.jpg"));
        panel.button()->click();
        QCOMPARE(open.count(), 1);
        QCOMPARE(open[0][0].value<DocumentInfo*>(), jpg);

        // A new language reaches the shown record's rows at once, not at the next click.
        // (The application refills the name table on the language signal, before the change event.)
        QVERIFY(LanguageSettings::instance().setLanguage(LanguageSettings::LanguageGerman));
        fillNameTable();
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(&panel, &change);
        // The German kind text is read now and compared after English is restored, so the guard's
        // cleanup order does not matter.
        const QString germanPhoto = panel.rows()->item(2)->text();
        // Numbers too: a record found in English shows German digits in the panel and the list.
        QCOMPARE(panel.rows()->item(3)->text(), QStringLiteral("588,87 MB"));
        QCOMPARE(list.index(0, 0).data(FileBrowserModel::SizeTextRole).toString(), QStringLiteral("588,87 MB"));
        QVERIFY(LanguageSettings::instance().setLanguage(LanguageSettings::LanguageEnglish));
        fillNameTable();
        QCOMPARE(germanPhoto, QStringLiteral("Foto"));
        // The same event object is sent again. It carries no language itself: the panel rereads
        // the current settings.
        QCoreApplication::sendEvent(&panel, &change);
        QCOMPARE(panel.rows()->item(2)->text(), QStringLiteral("Photo"));
        QCOMPARE(panel.rows()->item(3)->text(), QStringLiteral("588.87 MB"));
        QCOMPARE(list.index(0, 0).data(FileBrowserModel::SizeTextRole).toString(), QStringLiteral("588.87 MB"));

        // A thumbnail for another record changes nothing; the current one's shows.
        QPixmap red(40, 30);
        red.fill(Qt::red);
        // Thumbnails are matched by the record pointer cast to an integer. The key for the other
        // record must leave the image box's centre pixel unchanged, while the key for the current
        // record paints it red.
        panel.onThumbnailLoaded(qulonglong(reinterpret_cast<quintptr>(other)), red, true);
        QVERIFY(panel.imageBox()->grab().toImage().pixelColor(panel.imageBox()->width() / 2,
                                                              panel.imageBox()->height() / 2) != QColor(Qt::red));
        panel.onThumbnailLoaded(qulonglong(reinterpret_cast<quintptr>(jpg)), red, true);
        QVERIFY(panel.imageBox()->grab().toImage().pixelColor(panel.imageBox()->width() / 2,
                                                              panel.imageBox()->height() / 2) == QColor(Qt::red));

        panel.setDocument(QVariant::fromValue(other));
        QCOMPARE(panel.button()->text(), QStringLiteral("Preview"));  // any found file, 29 to 38
        // A folder record found by path gives Open, just like the empty panel; an empty QVariant
        // then clears all five rows.
        panel.setDocument(QVariant::fromValue(manager->findFolderNode(QStringLiteral("sdb1/one"))->record));
        QCOMPARE(panel.button()->text(), QStringLiteral("Open"));
        panel.setDocument(QVariant());
        for (int row = 0; row < 5; ++row)
            QVERIFY(panel.rows()->item(row)->text().isEmpty());
    }

    // A file that is not whole carries its state on its list row and as one line
    // of the information panel; a whole file carries neither.
    void notWholeFilesAreMarked_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << int(DataWhole) << QString();
        QTest::newRow("guessed") << int(DataGuessed) << "Guessed";
        QTest::newRow("cut") << int(DataCut) << "Partly recovered";
        QTest::newRow("no data") << int(DataNone) << "Overwritten: no data left";
    }
    // Each row creates a single photo with a given data state and checks that state in the record,
    // in the list model, in the delegate's painting and in the panel.
    void notWholeFilesAreMarked()
    {
        QFETCH(int, state);
        QFETCH(QString, text);
        auto manager = std::make_unique<DocumentManager>();
        manager->resetForScan(volumeTarget());
        FoundFile photo;
        photo.path = "\\DCIM\\DSC0187.JPG";
        photo.dataState = quint8(state);
        manager->onEngineEvent(mountedVolume(), photo.info());
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        // value(0) returns null when no record came through, and the next check catches that.
        DocumentInfo* record = manager->allFileRecords().value(0);
        QVERIFY(record);
        QCOMPARE(int(record->dataState()), state);

        QListView list;
        list.resize(900, 300);
        FileBrowserModel model;
        list.setModel(&model);
        auto* delegate = new FileBrowserDelegate(&list);
        list.setItemDelegate(delegate);
        model.setDocuments({record});
        QCOMPARE(model.index(0, 0).data(FileBrowserModel::DataStateRole).toInt(), state);
        // The painter lives in its own block so that it ends before the recorded texts are read.
        PaintRecorder recorder(900, 48);
        {
            QPainter painter(&recorder);
            QStyleOptionViewItem option;
            option.rect = QRect(0, 0, 900, 48);
            option.font = list.font();
            delegate->paint(&painter, option, model.index(0, 0));
        }
        QVERIFY2(recorder.texts.contains(QStringLiteral("DSC0187.JPG")), qPrintable(recorder.texts.join('|')));
        // The state text appears among the painted texts exactly when the row expects one, so a
        // whole file paints none.
        QCOMPARE(recorder.texts.contains(text), !text.isEmpty());

        RecoverFileInfoPanel panel;
        panel.setDocument(QVariant::fromValue(record));
        // A sixth panel row is added only for a file that is not whole.
        QCOMPARE(panel.rows()->rowCount(), text.isEmpty() ? 5 : 6);
        if (!text.isEmpty()) {
            QStandardItem* line = panel.rows()->item(5);
            QCOMPARE(line->text(), text);
            // The kind stored at Qt::UserRole + 1 selects the format, and that format gives the
            // text alone with no label in front.
            QCOMPARE(plain(RecoverFileInfoPanelProviderDelegate::formatRow(line->data(Qt::UserRole + 1).toInt(),
                                                                           line->text())),
                     text);
        }
    }

    // Press table over the hit areas of a search row, with the signal each emits.
    void delegatePresses_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("signal");
        QTest::newRow("check box") << "box" << int(Qt::LeftButton) << int(QEvent::MouseButtonPress) << "toggled";
        QTest::newRow("check box twice") << "box" << int(Qt::LeftButton) << int(QEvent::MouseButtonDblClick) << "toggled";
        QTest::newRow("View>") << "link" << int(Qt::LeftButton) << int(QEvent::MouseButtonPress) << "view";
        QTest::newRow("row") << "row" << int(Qt::LeftButton) << int(QEvent::MouseButtonPress) << "clicked";
        QTest::newRow("row double") << "row" << int(Qt::LeftButton) << int(QEvent::MouseButtonDblClick) << "double";
        QTest::newRow("right button") << "row" << int(Qt::RightButton) << int(QEvent::MouseButtonPress) << "";
    }

    // Each row presses one point of a 760-by-48 row of the only record and expects exactly the
    // named signal, or none at all.
    void delegatePresses()
    {
        QFETCH(QString, where);
        QFETCH(int, button);
        QFETCH(int, type);
        QFETCH(QString, signal);
        auto manager = std::make_unique<DocumentManager>();
        manager->resetForScan(volumeTarget());
        FoundFile f;
        f.path = "\\a\\b.jpg";
        manager->onEngineEvent(mountedVolume(), f.info());
        QVERIFY(manager->waitForIdle(kHangGuardMs));
        QListView list;
        FileBrowserModel model(&list);
        model.setDocuments(manager->allFileRecords());
        model.setViewDisplayMode(4);
        FileBrowserDelegate delegate(&list);
        QSignalSpy toggled(&delegate, &FileBrowserDelegate::itemCheckStateToggled);
        QSignalSpy view(&delegate, &FileBrowserDelegate::viewActionTriggered);
        QSignalSpy clicked(&delegate, &FileBrowserDelegate::itemClicked);
        QSignalSpy doubled(&delegate, &FileBrowserDelegate::itemDoubleClicked);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 760, 48);
        option.font = QApplication::font();
        // The check box and the link are hit at their centres. Any other press lands at (200, 24),
        // away from both.
        const QPoint at = where == "box" ? delegate.checkBoxArea(option, false).center()
                          : where == "link" ? delegate.viewLinkArea(option).center()
                                            : QPoint(200, 24);
        // The pressed button is also the only button held, just as in a real single-button press.
        QMouseEvent event(QEvent::Type(type), at, Qt::MouseButton(button), Qt::MouseButton(button), Qt::NoModifier);
        delegate.editorEvent(&event, &model, option, model.index(0, 0));
        // Every spy is checked in every row, so a press that fires an extra signal fails too.
        QCOMPARE(toggled.count(), signal == "toggled" ? 1 : 0);
        QCOMPARE(view.count(), signal == "view" ? 1 : 0);
        QCOMPARE(clicked.count(), signal == "clicked" ? 1 : 0);
        QCOMPARE(doubled.count(), signal == "double" ? 1 : 0);
    }

    // Size: ascending first, then descending, then ascending; after resetSort
    // Name goes descending; the Path title is inert; the box sends the next state.
    void headerSortsAndChecks()
    {
        QListView list;
        FileBrowserModel model(&list);
        CheckableHeaderView header(Qt::Horizontal);
        header.setModel(&model);
        header.resize(760, 40);
        header.resizeSection(0, 300);
        // Section 0 is 300 pixels wide and sections 1 to 4 are 110 each, so the five sections fill
        // the 760-pixel header.
        for (int s = 1; s < 5; ++s)
            header.resizeSection(s, 110);
        header.show();
        QSignalSpy sorted(&header, &CheckableHeaderView::sortButtonClicked);
        QSignalSpy checked(&header, &CheckableHeaderView::checkBoxClicked);
        // Clicking 60 pixels into a section lands past the check box zone at the start of section
        // 0, so it counts as a sort click.
        auto clickSection = [&](int section) {
            QTest::mouseClick(header.viewport(), Qt::LeftButton, Qt::NoModifier,
                              QPoint(header.sectionViewportPosition(section) + 60, 20));
        };
        for (int i = 0; i < 3; ++i)
            clickSection(3);
        QCOMPARE(sorted.count(), 3);
        // Each emission carries the section, the order and a flag. The flag is true only on the
        // first click of the three.
        QCOMPARE(sorted[0], (QVariantList{3, QVariant::fromValue(Qt::AscendingOrder), true}));
        QCOMPARE(sorted[1], (QVariantList{3, QVariant::fromValue(Qt::DescendingOrder), false}));
        QCOMPARE(sorted[2], (QVariantList{3, QVariant::fromValue(Qt::AscendingOrder), false}));
        header.resetSort();
        clickSection(0);
        QCOMPARE(sorted.count(), 4);
        QCOMPARE(sorted[3], (QVariantList{0, QVariant::fromValue(Qt::DescendingOrder), false}));
        clickSection(4);
        // A click on section 4 emits no sort signal.
        QCOMPARE(sorted.count(), 4);

        // 12 + 5 pixels into section 0 falls on the check box, not on the sort area.
        const QPoint box(header.sectionViewportPosition(0) + 12 + 5, 20);
        // The check state before this click is never set. The first click asks for Checked, after
        // state 1 the box still asks for Checked, and after state 2 it asks for Unchecked.
        QTest::mouseClick(header.viewport(), Qt::LeftButton, Qt::NoModifier, box);
        header.setCheckState(1);
        QTest::mouseClick(header.viewport(), Qt::LeftButton, Qt::NoModifier, box);
        header.setCheckState(2);
        QTest::mouseClick(header.viewport(), Qt::LeftButton, Qt::NoModifier, box);
        QCOMPARE(checked.count(), 3);
        QCOMPARE(checked[0][0].value<Qt::CheckState>(), Qt::Checked);
        QCOMPARE(checked[1][0].value<Qt::CheckState>(), Qt::Checked);
        QCOMPARE(checked[2][0].value<Qt::CheckState>(), Qt::Unchecked);
        QCOMPARE(sorted.count(), 4);  // the box is no section click
    }

    void searchGuideClosesOnOk()
    {
        SearchGuideDialog guide;
        guide.show();
        QVERIFY(guide.isVisible());
        QVERIFY(guide.minimumWidth() >= 520);
        guide.okButton()->click();
        // QTRY polls because the dialog may close after the click returns rather than during it.
        QTRY_VERIFY_WITH_TIMEOUT(!guide.isVisible(), kHangGuardMs);
    }

    void fittingAndPathForm()
    {
        const QSize box(198, 131);
        QPixmap small(50, 40);
        small.fill(Qt::blue);
        QPixmap big(800, 530);
        big.fill(Qt::blue);
        // An 800-by-530 image scaled into 198-by-131 is limited by the height, since 131/530 is a
        // little below 198/800; the result must fit within both bounds.
        const QPixmap fitted = RecoverFileInfoPanel::fitted(big, box);
        QVERIFY(fitted.width() <= 198 && fitted.height() <= 131);
        QCOMPARE(fitted.toImage().pixelColor(0, 0).alpha(), 0);  // rounded corner
        // Empty segments from the double slash and the leading slash are dropped.
        QCOMPARE(RecoverFileInfoPanel::displayPath(QStringLiteral("/a//b/c/d/e")), QStringLiteral("a/b/c/d/e"));
    }
};

// QTEST_MAIN creates the application and runs the slots in order. The .moc include is needed
// because a Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(ResultsWidgetsTest)
#include "ResultsWidgetsTest.moc"
