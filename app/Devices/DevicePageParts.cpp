/*
 * Helpers shared by the device selection page and its tile delegates: scaled and cached tile
 * images, fonts fitted to a width, tile brushes, list and action bar setup, and the names, sizes
 * and lines painted on a drive tile. Names come from translateDisplayName, and numbered volumes
 * gain a distinguishing part. Sizes are formatted at paint time in the display locale. The paint
 * functions save and restore the painter around their changes, so they can follow one another on
 * one painter; setTileBrushAndPen alone leaves its brush and pen set.
 */
#include "DevicePageParts.h"

#include "AppManager.h"
#include "DeviceAccessNotice.h"
#include "DeviceScale.h"
#include "DisplayLocale.h"
#include "HardDiskAndFolderSelectDelegate.h"
#include "ScanTarget.h"
#include "SizeText.h"
#include "StorageDeviceManager.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QListView>
#include <QPainter>
#include <QPixmapCache>
#include <QScrollBar>

#include <algorithm>

QPixmap tileImage(const QString& name, const QSize& size)
{
    const QString path = AppManager::imagePath(name);
    // The key holds both the path and the target size, so each size of one image is scaled once
    // and cached separately.
    const QString key = QStringLiteral("tileImage/%1/%2x%3").arg(path).arg(size.width()).arg(size.height());
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    pixmap.load(path);
    // A file that fails to load is not cached and is tried again on the next call.
    if (pixmap.isNull())
        return pixmap;
    pixmap = pixmap.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

QFont tileFont(const QFont& base, int weight, double pointSize)
{
    QFont font = base;
    font.setWeight(weight);
    font.setPointSizeF(pointSize);
    return font;
}

QFont fittedFont(const QFont& font, const QString& text, int width, double minimumPointSize)
{
    // Hinting makes widths not quite follow sizes: the narrowest is kept where none fits.
    QFont narrowest = font;
    int narrowestWidth = QFontMetrics(font).horizontalAdvance(text);
    // Steps down by half a point: from 9.0 with a minimum of 7.5 it tries 9.0, 8.5, 8.0 and 7.5
    // and returns the first size that fits. A font sized in pixels reports -1 points and, like a
    // font already below the minimum, skips the loop and comes back unchanged.
    for (double size = font.pointSizeF(); size >= minimumPointSize; size -= 0.5) {
        QFont tried = font;
        tried.setPointSizeF(size);
        const int needed = QFontMetrics(tried).horizontalAdvance(text);
        if (needed <= width)
            return tried;
        if (needed < narrowestWidth)
            narrowest = tried, narrowestWidth = needed;
    }
    return narrowest;
}

void setTileBrushAndPen(QPainter* painter, QStyle::State state, double hoverPenWidth)
{
    // Selection wins over hover: a selected tile under the mouse gets the pale fill and no
    // outline.
    if (state & QStyle::State_Selected) {
        painter->setBrush(DeviceColors::paleAccent);
        painter->setPen(Qt::NoPen);
    } else if (state & QStyle::State_MouseOver) {
        painter->setBrush(DeviceColors::tile);
        painter->setPen(QPen(DeviceColors::accent, hoverPenWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    } else {
        painter->setBrush(DeviceColors::tile);
        painter->setPen(Qt::NoPen);
    }
}

void setupTileList(QListView* list, QAbstractItemView::ScrollMode scrollMode, const char* style)
{
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setVerticalScrollMode(scrollMode);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->verticalScrollBar()->setSingleStep(40);
    list->setDragEnabled(false);
    list->setAttribute(Qt::WA_MouseTracking);
    list->viewport()->setAttribute(Qt::WA_MouseTracking);
    list->setProperty("style", style);
    list->setSpacing(0);
}

QWidget* makeActionBar(QWidget* parent, std::initializer_list<QWidget*> leading, QWidget* trailing)
{
    auto* bar = new QWidget(parent);
    bar->setObjectName("Widget");
    bar->setFixedHeight(sy(58));
    bar->setStyleSheet(QStringLiteral("QWidget#Widget{background: #FFFFFF; border-top: 1px solid %1; "
                                      "border-left: none; border-right: none; border-bottom: none;}")
                           .arg(DeviceColors::line.name()));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Leading widgets sit at the left after a scaled 20-pixel gap, and the stretch pushes the
    // trailing widget to the right edge.
    row->addSpacing(sx(20));
    for (QWidget* widget : leading)
        row->addWidget(widget);
    row->addStretch();
    row->addWidget(trailing);
    row->addSpacing(sx(20));
    return bar;
}

QString driveSourceName(const QDiskAndVolumeInfo& record)
{
    // Takes the last path component: "/dev/sdb1" gives "sdb1". The disk's name is used when the
    // volume has no path.
    return QFileInfo(record.volumePath.isEmpty() ? record.diskName : record.volumePath).fileName();
}

QString diskTitle(const QDiskAndVolumeInfo& record)
{
    const QString model = record.diskModel.trimmed();
    const QString device = QFileInfo(record.diskName).fileName();
    // Model "ABC" on "/dev/sdb" gives "ABC (sdb)". A missing model, or one equal to the device
    // name, gives "sdb" alone.
    if (model.isEmpty() || model == device)
        return device;
    return device.isEmpty() ? model : QStringLiteral("%1 (%2)").arg(model, device);
}

QString deviceSizeText(quint64 bytes)
{
    // A value of 1000 units or more is written in the next unit up, as a disk's
    // maker and its user count it: 1023 MiB is "1.00 GB", not "1,023.00 MB".
    static constexpr struct {
        quint64 divisor;
        const char* suffix;
    } units[] = {{1ull << 30, "GB"}, {1ull << 20, "MB"}, {1ull << 10, "KB"}};
    for (const auto& unit : units) {
        // The threshold is 1000 of the next unit down: 1048576000 bytes for GB and 1000 bytes for
        // KB. So 999 MiB stays "999.00 MB" and 1000 bytes become "0.98 KB"; below 1000 bytes,
        // formatFileSize takes over.
        if (bytes >= unit.divisor / 1024 * 1000) {
            return displayLocale().toString(double(bytes) / double(unit.divisor), 'f', 2) + QLatin1Char(' ')
                   + QLatin1String(unit.suffix);
        }
    }
    return formatFileSize(bytes, 2, false);
}

QString driveTileName(const QDiskAndVolumeInfo& record, const QFontMetrics& metrics, int width)
{
    const QString name = translateDisplayName(record.displayName);
    if (!isNumberedVolume(record))
        return name;
    // Two cards or images of one label ("CAMERA") differ by their device or image file.
    QString distinct = volumeDistinctName(record);
    const QString source = driveSourceName(record);
    // A distinct part "CAMERA" with source "sdc1" gives "CAMERA, sdc1"; when the two read the
    // same, the source is not repeated.
    if (!distinct.isEmpty() && !source.isEmpty() && distinct != source)
        distinct = QStringLiteral("%1, %2").arg(distinct, source);
    if (distinct.isEmpty())
        return name;
    const QString both = QStringLiteral("%1 (%2)").arg(name, distinct);
    // The full "name (distinct)" form is used only if it fits the width; otherwise only the
    // distinct part is shown, since that is what tells two tiles apart.
    return metrics.horizontalAdvance(both) <= width ? both : distinct;
}

NumberedNameLine numberedNameLine(const QFont& base, int width, const QDiskAndVolumeInfo& record,
                                  const QString& shownName)
{
    const QString name = translateDisplayName(record.displayName);
    // Adds an extra line only for a numbered volume without free-space figures whose shown name
    // does not already begin with its translated name.
    if (!isNumberedVolume(record) || !record.freeBytesUnknown || shownName.startsWith(name))
        return {};
    // Regular weight at 9 points, shrunk toward 7.5 points to fit the band.
    return {name, fittedFont(tileFont(base, 50, 9.0), name, width, 7.5)};
}

void paintNumberedName(QPainter* painter, const QRect& band, const QDiskAndVolumeInfo& record,
                       const QString& shownName)
{
    const NumberedNameLine line = numberedNameLine(painter->font(), band.width(), record, shownName);
    if (line.text.isEmpty())
        return;
    painter->save();
    painter->setFont(line.font);
    painter->setPen(DeviceColors::secondaryText);
    // Cut short, the name keeps its number, the part that differs ("Nicht eingeb… - 2").
    const QString& name = line.text;
    const int dash = name.lastIndexOf(QLatin1String(" - "));
    // The number keeps its leading " - "; the check dash > 0 ignores a name that starts with that
    // separator.
    const QString number = dash > 0 ? name.mid(dash) : QString();
    const QFontMetrics metrics = painter->fontMetrics();
    // A name that fits, or has no number, is elided plainly. Otherwise the text before the dash is
    // elided into the width left after the number, and the number is appended.
    const QString shown = metrics.horizontalAdvance(name) <= band.width() || number.isEmpty()
                              ? metrics.elidedText(name, Qt::ElideRight, band.width())
                              : metrics.elidedText(name.left(dash), Qt::ElideRight,
                                                   band.width() - metrics.horizontalAdvance(number)) + number;
    painter->drawText(band, Qt::AlignLeft | Qt::AlignVCenter, shown);
    painter->restore();
}

QString driveSizeText(const QDiskAndVolumeInfo& record)
{
    // Formatted at painting, so a language chosen after the list was loaded shows at once.
    const QString total = deviceSizeText(record.totalBytes);
    if (record.freeBytesUnknown)
        return total;
    // The used part, as the bar under it shows.
    const quint64 used = record.totalBytes - std::min(record.freeBytes, record.totalBytes);
    return QStringLiteral("%1 / %2").arg(deviceSizeText(used), total);
}

void paintDriveStateLine(QPainter* painter, const QRect& rect, const QDiskAndVolumeInfo& record)
{
    painter->save();
    // Unreadable devices show "No access" in bold and in the warning colour in place of the file
    // system.
    painter->setFont(tileFont(painter->font(), record.isUnreadable ? 75 : 50, 9.0));
    painter->setPen(record.isUnreadable ? DeviceColors::warning : DeviceColors::secondaryText);
    const QString text = record.isUnreadable ? DeviceAccessNotice::noAccessText() : record.fileSystem;
    painter->drawText(rect, Qt::AlignLeft | Qt::AlignVCenter,
                      painter->fontMetrics().elidedText(text, Qt::ElideRight, rect.width()));
    painter->restore();
}

void paintUsageBar(QPainter* painter, const QRectF& track, const QDiskAndVolumeInfo& record)
{
    if (record.freeBytesUnknown)
        return;
    const qreal radius = sy(3);
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(230, 230, 230));
    painter->drawRoundedRect(track, radius, radius);
    if (record.totalBytes > 0) {
        const double used = HardDiskAndFolderSelectDelegate::usedShare(record.freeBytes, record.totalBytes);
        // The fill is drawn only when it is at least one pixel wide, and a volume of zero total
        // bytes gets the grey track alone.
        if (track.width() * used >= 1.0) {
            painter->setBrush(QColor(0, 120, 215));
            painter->drawRoundedRect(QRectF(track.left(), track.top(), track.width() * used, track.height()), radius,
                                     radius);
        }
    }
    painter->restore();
}

void paintDriveIcon(QPainter* painter, const QRect& rect, const QDiskAndVolumeInfo& record)
{
    // External wins over system when both flags are set.
    const char* name = record.isExternal ? "external_disk@2x.png"
                       : record.isSystem ? "win_disk@2x.png"
                                         : "local_disk@2x.png";
    const QPixmap pixmap = tileImage(QString::fromLatin1(name), rect.size());
    if (pixmap.isNull())
        return;
    painter->save();
    // Unreadable devices get a faded icon.
    if (record.isUnreadable)
        painter->setOpacity(0.45);
    painter->drawPixmap(rect, pixmap);
    painter->restore();
}
