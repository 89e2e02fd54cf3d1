// The check behind ostrel-i18n-shots: which texts it takes as cut short.

#include "PaintedTexts.h"
#include "TextFit.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListView>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Paints each row's text in a band of the row's width less the given inset.
class BandDelegate : public QStyledItemDelegate, public PaintedTextSource {
public:
    // inset is taken off each row's width to give the room its text gets.
    explicit BandDelegate(int inset) : inset_(inset) {}
    // One text per row: the room needed is its advance in the row's font, the room given is the
    // row rect's width less the inset.
    QVector<PaintedText> paintedTexts(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QString text = index.data().toString();
        return {{text, QFontMetrics(option.font).horizontalAdvance(text), option.rect.width() - inset_}};
    }

private:
    int inset_;
};

// Paints one text that needs the given height, as a tip laid out by hand does.
class SelfPainted : public QWidget, public PaintedWidgetTexts {
public:
    // needed is the height the one text claims and the room given is the widget's present height:
    // with the test's 60-pixel height, 60 fits and 61 is one misfit, so a text fits when it needs
    // no more than it is given.
    SelfPainted(int needed, QWidget* parent) : QWidget(parent), needed_(needed) {}
    QVector<PaintedText> paintedTexts() const override
    {
        return {{QStringLiteral("Eine Partition erscheint als nicht eingebunden"), needed_, height()}};
    }

private:
    int needed_;
};

}

class TextFitTest : public QObject {
    Q_OBJECT

private slots:
    // Each row builds one widget of the given kind in cases; width is its fixed width, unused by
    // check and tab, and misfits is how many texts findMisfits must report.
    void cases_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("tooltip");
        QTest::addColumn<int>("misfits");
        const QString longText = QStringLiteral("Nach verlorenen Daten auf dem Datenträger suchen");
        QTest::newRow("label fits") << "label" << "Stop" << 200 << false << 0;
        QTest::newRow("label too narrow") << "label" << longText << 60 << false << 1;
        // The same too-narrow label as the row above, but its tooltip carries the whole text, so
        // it is not reported.
        QTest::newRow("elided label with tooltip") << "label" << longText << 60 << true << 0;
        // Only the shown text, Hilfe, is measured, not the much longer markup around it.
        QTest::newRow("rich label counts its text, not its markup")
            << "label" << "<a style='color: #2563EB;' href=\"help/\">Hilfe</a>" << 120 << false << 0;
        QTest::newRow("rich label too narrow") << "label" << "<b>" + longText + "</b>" << 60 << false << 1;
        // The label is one line high; wrapped at 80 pixels the doubled text needs many lines and
        // runs out of height.
        QTest::newRow("wrapped label too low") << "wrapped" << longText + " " + longText << 80 << false << 1;
        QTest::newRow("wrapped label fits") << "wrapped" << "Stop" << 200 << false << 0;
        QTest::newRow("button too narrow") << "button" << longText << 60 << false << 1;
        // The & marks an accelerator and is not drawn, so only OK is measured.
        QTest::newRow("button accelerator takes no room") << "button" << "&OK" << 60 << false << 0;
        QTest::newRow("check box counts its box") << "check" << "Stop" << 0 << false << 1;
        // A button that paints itself (XPushButton) says where its text goes.
        QTest::newRow("text area too narrow") << "area" << "Filtrer" << 20 << false << 1;
        QTest::newRow("text area fits") << "area" << "Filtrer" << 200 << false << 0;
        // The style sheet holds the tab at 40 pixels and it is never elided, so the long text
        // cannot fit.
        QTest::newRow("tab too narrow") << "tab" << longText << 0 << false << 1;
    }

    void cases()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(bool, tooltip);
        QFETCH(int, misfits);
        QWidget window;
        window.resize(400, 200);
        QWidget* widget = nullptr;
        if (kind == "label" || kind == "wrapped") {
            auto* label = new QLabel(text, &window);
            label->setWordWrap(kind == "wrapped");
            // One line of the label's font plus 2 pixels high, so a wrapped label has room for a
            // single line.
            label->setFixedSize(width, QFontMetrics(label->font()).height() + 2);
            widget = label;
        } else if (kind == "button") {
            widget = new QPushButton(text, &window);
            widget->setFixedWidth(width);
        } else if (kind == "area") {
            widget = new QPushButton(text, &window);
            widget->setFixedWidth(300);
            // The button is 300 wide, so only the textArea property's rectangle, 20 or 200 pixels
            // wide, can make Filtrer misfit.
            widget->setProperty("textArea", QRect(40, 0, width, 30));
        } else if (kind == "check") {
            // Room for the text alone, none for the box in front of it.
            auto* box = new QCheckBox(text, &window);
            box->setFixedWidth(QFontMetrics(box->font()).horizontalAdvance(text) + 2);
            widget = box;
        } else {
            auto* bar = new QTabBar(&window);
            // Without eliding the tab keeps its whole text, which overruns the 40-pixel width set
            // below.
            bar->setElideMode(Qt::ElideNone);
            bar->setUsesScrollButtons(true);
            bar->addTab(text);
            bar->setStyleSheet(QStringLiteral("QTabBar::tab { width: 40px; }"));
            widget = bar;
        }
        if (tooltip)
            widget->setToolTip(text);
        window.show();
        // Lets the pending show and layout events run so the widgets have their sizes before they
        // are measured.
        QApplication::processEvents();
        const QVector<Misfit> found = findMisfits(&window);
        // On failure the message names the first misfit's text, or none.
        QVERIFY2(found.size() == misfits, qPrintable(found.isEmpty() ? QString("none") : found.first().text));
    }

    // Texts a delegate paints count as a widget's do, on visible rows only.
    void paintedTexts_data()
    {
        QTest::addColumn<int>("inset");
        QTest::addColumn<int>("misfits");
        QTest::newRow("room") << 0 << 0;
        QTest::newRow("too narrow") << 330 << 1;
    }

    void paintedTexts()
    {
        QFETCH(int, inset);
        QFETCH(int, misfits);
        QWidget window;
        window.resize(400, 200);
        auto* view = new QListView(&window);
        view->setGeometry(0, 0, 400, 200);
        QStandardItemModel model;
        // The only visible text long enough to exceed the narrow band; the 100 x rows fit even
        // with an inset of 330.
        model.appendRow(new QStandardItem(QStringLiteral("Systemdatenträger (nvme0n1p2)")));
        for (int row = 0; row < 100; ++row)
            model.appendRow(new QStandardItem(QStringLiteral("x")));
        // Far below the viewport: not on screen, not counted.
        model.appendRow(new QStandardItem(QStringLiteral("Nicht eingebundene Partition - 12")));
        view->setModel(&model);
        BandDelegate delegate(inset);
        view->setItemDelegate(&delegate);
        window.show();
        QApplication::processEvents();
        const QVector<Misfit> found = findMisfits(&window);
        QCOMPARE(found.size(), misfits);
        // The one misfit must be this first row, not the long last row, which lies off screen.
        if (misfits)
            QCOMPARE(found.first().text, QStringLiteral("Systemdatenträger (nvme0n1p2)"));
    }

    // A widget that paints its own texts is measured at its present height.
    void paintedWidgets_data()
    {
        QTest::addColumn<int>("needed");
        QTest::addColumn<int>("misfits");
        QTest::newRow("room") << 60 << 0;
        QTest::newRow("second line below the bottom") << 61 << 1;
    }

    void paintedWidgets()
    {
        QFETCH(int, needed);
        QFETCH(int, misfits);
        QWidget window;
        window.resize(400, 200);
        auto* tip = new SelfPainted(needed, &window);
        // 60 pixels high: the room the SelfPainted text is measured against.
        tip->setGeometry(0, 0, 400, 60);
        window.show();
        QApplication::processEvents();
        QCOMPARE(findMisfits(&window).size(), misfits);
    }

    void hiddenWidgetsDoNotCount()
    {
        QWidget window;
        auto* label = new QLabel(QStringLiteral("Nach verlorenen Daten suchen"), &window);
        // 30 pixels cannot hold this text, so an empty result shows that hidden widgets are
        // skipped.
        label->setFixedWidth(30);
        label->hide();
        window.show();
        QVERIFY(findMisfits(&window).isEmpty());
    }
};

QTEST_MAIN(TextFitTest)
#include "TextFitTest.moc"
