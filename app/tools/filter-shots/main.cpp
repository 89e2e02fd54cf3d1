// filter-shots --out DIR (QT_FONT_DPI=192 for scale 2): the filter bar in its neutral and active looks and
// with each drop-down's popup open (the popup drawn where it opens under its
// face), plus the number and date inputs, one PNG each, for review.
#include "AdvanceFilterComboBox.h"
#include "AppManager.h"
#include "XApplication.h"
#include "FileFilterManager.h"
#include "FileSizeComboBox.h"
#include "FileTypeComboBox.h"
#include "FilterDataPanel.h"
#include "ImageResources.h"
#include "ModifiedDateComboBox.h"
#include "SpinComboBox.h"
#include "XDateEdit.h"
#include "XLabel.h"
#include "XPushButton.h"

#include "ShotRun.h"
#include "ShotWriter.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QStandardItemModel>

#include <cstdio>

namespace {

// Set in main before the first shoot call.
ShotWriter* shots = nullptr;

// The top-level widget and any open popups drawn at their screen places.
void shoot(QWidget& top, const QList<QWidget*>& popups, const QString& name)
{
    // Draws the top widget and each popup at its screen position. Example: a 1100 by 470 window at
    // global (100,100) with a 200 by 400 popup at (300,500) gives a union of 1100 by 800, saved at
    // 1112 by 812.
    settleFor(40);
    const QPoint origin = top.mapToGlobal(QPoint(0, 0));
    QRect area(QPoint(0, 0), top.size());
    for (QWidget* popup : popups)
        area |= QRect(popup->mapToGlobal(QPoint(0, 0)) - origin, popup->size());
    // The extra 12 pixels at the right and bottom show the backdrop colour around the widgets.
    area.adjust(0, 0, 12, 12);
    QImage image(area.size(), QImage::Format_ARGB32);
    image.fill(QColor("#E2E8F0"));
    QPainter painter(&image);
    // Shifting by minus the area's top-left keeps popups that lie left of or above the window
    // inside the image.
    painter.drawPixmap(-area.topLeft(), top.grab());
    for (QWidget* popup : popups)
        painter.drawPixmap(popup->mapToGlobal(QPoint(0, 0)) - origin - area.topLeft(), popup->grab());
    painter.end();
    shots->save(image, name);
}

// Ticks a row as a click would (radio rows: only that one) and lets the drop-down react.
void clickRow(FilterComboBox& box, int row, bool radio = false)
{
    // Sets the check states directly; rows other than the target change only in radio mode.
    QStandardItemModel* model = box.model();
    for (int r = 0; r < model->rowCount(); ++r) {
        if (row == r)
            model->item(r)->setCheckState(Qt::Checked);
        else if (radio)
            model->item(r)->setCheckState(Qt::Unchecked);
    }
    // Emitting clicked runs the drop-down's own click handling on the row, as a real click would.
    emit box.listView()->clicked(model->index(row, 0));
}

void open(FilterComboBox& box)
{
    // The popup is shown only if it is not already open, and the wait lets it lay out before a
    // shot.
    if (!box.popup()->isVisible())
        box.showPopup();
    settleFor(40);
}

} // namespace

int main(int argc, char** argv)
{
    // As the program runs: "@2x" pictures load at their pixel size.
    qputenv("QT_HIGHDPI_DISABLE_2X_IMAGE_LOADING", "1");
    // The variable is set before the application object exists.
    XApplication app(argc, argv);
    initImageResources();
    QApplication::setFont(QFont(QString::fromLatin1(defaultFontRecord.family), defaultFontRecord.baseSize));
    // An empty folder ends the run with exit code 1 before anything is written.
    const QString folder = shotsFolder(app, "Screenshots of the filter bar and its drop-downs",
                                       "Write one PNG per state into <folder>.");
    if (folder.isEmpty())
        return 1;
    ShotWriter writer(folder);
    shots = &writer;

    QWidget window;
    window.resize(XApplication::scaledX(1100), XApplication::scaledY(470));
    window.setStyleSheet(QStringLiteral("background: #FFFFFF;"));
    auto* panel = new FilterDataPanel(&window);
    // The panel spans the window's width at its own height.
    panel->setGeometry(0, 0, window.width(), panel->height());
    window.show();
    settleFor(100);
    shoot(window, {}, QStringLiteral("bar-neutral"));

    FileTypeComboBox& type = *panel->fileTypeBox();
    open(type);
    shoot(window, {type.popup()}, QStringLiteral("popup-type"));
    // Rows 0, 1 and 9 are ticked one after another, without unticking the others.
    clickRow(type, 0);
    clickRow(type, 1);
    clickRow(type, 9);
    type.extensionField()->setText(QStringLiteral("doc; pptx;"));
    type.updateFilter(true);
    shoot(window, {type.popup()}, QStringLiteral("popup-type-custom"));
    type.popup()->hide();

    ModifiedDateComboBox& date = *panel->dateBox();
    open(date);
    shoot(window, {date.popup()}, QStringLiteral("popup-date"));
    clickRow(date, 5, true);
    date.fromBox()->setDate(QDate(2021, 3, 27));
    date.toBox()->setDate(QDate(2021, 3, 28));
    date.updateFilter(true);
    shoot(window, {date.popup()}, QStringLiteral("popup-date-custom"));
    date.popup()->hide();
    date.popup()->show();
    settleFor(40);
    XDateEdit& from = *date.fromBox();
    // The calendar popup is placed under the from field in global coordinates, sized to the
    // calendar's hint and showing the field's date, so the shot holds both popups.
    from.popup()->move(from.mapToGlobal(QPoint(0, from.height())));
    from.popup()->resize(from.calendar()->sizeHint());
    from.calendar()->setSelectedDate(from.date());
    from.popup()->show();
    shoot(window, {date.popup(), from.popup()}, QStringLiteral("popup-date-calendar"));
    from.popup()->hide();
    date.popup()->hide();

    FileSizeComboBox& size = *panel->sizeBox();
    open(size);
    shoot(window, {size.popup()}, QStringLiteral("popup-size"));
    clickRow(size, 6, true);
    size.minimumBox()->numberField()->setText(QStringLiteral("10"));
    size.minimumBox()->unitBox()->setCurrentIndex(2);
    size.maximumBox()->numberField()->setText(QStringLiteral("2"));
    size.maximumBox()->unitBox()->setCurrentIndex(3);
    size.updateFilter(true);
    shoot(window, {size.popup()}, QStringLiteral("popup-size-custom"));
    size.popup()->hide();

    AdvanceFilterComboBox& advanced = *panel->advancedBox();
    open(advanced);
    clickRow(advanced, 1);
    clickRow(advanced, 3);
    advanced.updateFilter(true);
    shoot(window, {advanced.popup()}, QStringLiteral("popup-advanced"));
    advanced.popup()->hide();

    panel->deletedSwitch()->setChecked(true);
    // A longer wait than the 40 ms settles before the shot of the active bar.
    settleFor(300);
    shoot(window, {}, QStringLiteral("bar-active"));
    {
        // The band box lives only in this block, so it is destroyed before the reset and the later
        // shots.
        FileSizeComboBox band(&window);
        band.move(XApplication::scaledX(20), XApplication::scaledY(60));
        // Row 0 is unticked and row 1 ticked before the face is redrawn.
        band.model()->item(0)->setCheckState(Qt::Unchecked);
        band.model()->item(1)->setCheckState(Qt::Checked);
        band.updateFilter(true);
        band.show();
        shoot(window, {}, QStringLiteral("face-size-band"));
    }
    panel->resetAllFilters();
    settleFor(300);
    shoot(window, {}, QStringLiteral("bar-after-reset"));

    {
        // A separate top-level holder, so the inputs shot shows just these two widgets.
        QWidget holder;
        holder.resize(XApplication::scaledX(260), XApplication::scaledY(60));
        holder.setStyleSheet(QStringLiteral("background: #FFFFFF;"));
        auto* spin = new SpinComboBox(&holder);
        spin->setGeometry(XApplication::scaledX(10), XApplication::scaledY(10), XApplication::scaledX(110),
                          XApplication::scaledY(31));
        spin->numberField()->setText(QStringLiteral("500"));
        spin->unitBox()->setCurrentIndex(1);
        auto* edit = new XDateEdit(&holder);
        edit->setGeometry(XApplication::scaledX(140), XApplication::scaledY(10), XApplication::scaledX(100),
                          XApplication::scaledY(31));
        edit->setDate(QDate(2021, 3, 28));
        holder.show();
        shoot(holder, {}, QStringLiteral("inputs"));
    }
    // Filters are reset through the manager before exit.
    FileFilterManager::instance()->resetFilters(false);
    std::printf("%d pictures\n", writer.written());
    // Exits with 0 only when no picture failed and at least one was written.
    return writer.failures() == 0 && writer.written() > 0 ? 0 : 1;
}
