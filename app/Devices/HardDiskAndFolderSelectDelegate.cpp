/*
 * Paints and sizes the rows of the hard disk page from model roles: section headers, drive tiles
 * for local and external drives, and location tiles. SectionRole and ItemIdRole pick the kind of
 * row, and a drive tile reads its QDiskAndVolumeInfo from RecordRole. All geometry comes from one
 * chain: tileRect insets the row, iconRect centres the icon in it, and columnLeft starts the text
 * column after it. paint, paintedTexts and helpEvent therefore measure the same rectangles at the
 * same fonts. A tooltip shows a drive's details anywhere on its tile, and otherwise shows a name
 * whole only where painting cut it.
 */
#include "HardDiskAndFolderSelectDelegate.h"

#include "DeviceAccessNotice.h"
#include "DevicePageParts.h"
#include "DeviceScale.h"
#include "DeviceText.h"
#include "DriveTileRoles.h"
#include "StorageDeviceManager.h"

#include <QAbstractItemView>
#include <QFileInfo>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

using namespace DriveTileRoles;

namespace {

// The tile inside its row, inset 20 units on the left, 2 on the right and 5 above and below: a
// 300x126 row at scale 1 gives a tile at (20,5), 278x116.
QRect tileRect(const QRect& option)
{
    return option.adjusted(sx(20), sy(5), -sx(2), -sy(5));
}

// A 46-unit square 14 units in from the tile's left, centred vertically: in a 116-high tile its
// top is (116-46)/2 = 35 below the tile's top.
QRect iconRect(const QRect& r)
{
    return {r.left() + sx(14), r.top() + (r.height() - sy(46)) / 2, sx(46), sy(46)};
}

// QRect::right() is left+width-1, hence the +1. For a tile at x=20 the icon spans 34..79 and the
// text column starts at 94.
int columnLeft(const QRect& r)
{
    return iconRect(r).right() + 1 + sx(14);
}

// Returns source strings marked for translation in this class's context, which is the context both
// tileName and tr use. Any id not listed falls back to "Local Drives".
const char* locationText(int itemId)
{
    switch (itemId) {
    case DesktopId: return QT_TRANSLATE_NOOP("HardDiskAndFolderSelectDelegate", "Desktop");
    case RecycleBinId: return QT_TRANSLATE_NOOP("HardDiskAndFolderSelectDelegate", "Recycle Bin");
    case FolderId: return QT_TRANSLATE_NOOP("HardDiskAndFolderSelectDelegate", "Select a Folder");
    default: return QT_TRANSLATE_NOOP("HardDiskAndFolderSelectDelegate", "Local Drives");
    }
}

// A location's name wraps onto more lines of its tile rather than being cut
// ("Papelera de reciclaje"); true when it fits so.
constexpr int wrappedText = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
// The word-wrapped bounding box inside rect is larger than rect when a word is too wide or the
// lines need more height; callers then draw one elided line instead.
bool fitsWrapped(const QFontMetrics& metrics, const QRect& rect, const QString& text)
{
    const QRect needed = metrics.boundingRect(rect, wrappedText, text);
    return needed.width() <= rect.width() && needed.height() <= rect.height();
}

// Image names handed to tileImage; unknown ids get the local disk picture.
const char* locationIcon(int itemId)
{
    switch (itemId) {
    case DesktopId: return "computer@2x.png";
    case RecycleBinId: return "recycle_bin@2x.png";
    case FolderId: return "folder@2x.png";
    default: return "local_disk@2x.png";
    }
}

}  // namespace

// A row counts as a header only when its section is nonzero and its item id is HeaderId.
bool HardDiskAndFolderSelectDelegate::isHeader(const QModelIndex& index)
{
    return index.data(SectionRole).toInt() != 0 && index.data(ItemIdRole).toInt() == HeaderId;
}

// 25 GB free of 100 GB gives 0.75. Zero total gives 0 rather than a division by zero, and free
// space above the total gives a negative share that is clamped to 0.
double HardDiskAndFolderSelectDelegate::usedShare(quint64 freeBytes, quint64 totalBytes)
{
    if (totalBytes == 0)
        return 0.0;
    return std::clamp(1.0 - double(freeBytes) / double(totalBytes), 0.0, 1.0);
}

// For drives only the width of tileNameRect matters, and that width does not depend on the option
// rectangle, so an empty QRect is passed.
QString HardDiskAndFolderSelectDelegate::tileName(const QModelIndex& index)
{
    const int section = index.data(SectionRole).toInt();
    if (section == LocalDrives || section == ExternalDrives) {
        const QFontMetrics metrics(tileFont(QFont(), 75, tileNamePointSize));
        return driveTileName(index.data(RecordRole).value<QDiskAndVolumeInfo>(), metrics,
                             tileNameRect(QRect(), section).width());
    }
    return QCoreApplication::translate("HardDiskAndFolderSelectDelegate", locationText(index.data(ItemIdRole).toInt()));
}

// The disk line prefers the model and falls back to the disk node's file name. The device line
// takes the file name of the volume path, or of the disk when there is none ("/dev/sdc1" gives
// "sdc1"), and is left out when it repeats the disk line.
QString HardDiskAndFolderSelectDelegate::unmountedToolTip(const QDiskAndVolumeInfo& record)
{
    if (record.category != UnmountedPartitionCategory && record.category != LostPartitionCategory)
        return QString();
    QStringList lines{translateDisplayName(record.displayName)};
    if (!record.label.isEmpty())
        lines << tr("Label: %1").arg(record.label);
    const QString disk = record.diskModel.isEmpty() ? QFileInfo(record.diskName).fileName() : record.diskModel;
    if (!disk.isEmpty())
        lines << tr("Disk: %1").arg(disk);
    const QString kernel = QFileInfo(record.volumePath.isEmpty() ? record.diskName : record.volumePath).fileName();
    if (!kernel.isEmpty() && kernel != disk)
        lines << tr("Device: %1").arg(kernel);
    if (!record.fileSystem.isEmpty())
        lines << tr("File system: %1").arg(record.fileSystem);
    return lines.join(QLatin1Char('\n'));
}

// For an unreadable device the access notice follows a blank line, after the unmounted lines or,
// where there are none, the display name alone.
QString HardDiskAndFolderSelectDelegate::driveToolTip(const QDiskAndVolumeInfo& record)
{
    QString tip = unmountedToolTip(record);
    if (record.isUnreadable) {
        if (tip.isEmpty())
            tip = translateDisplayName(record.displayName);
        tip += QStringLiteral("\n\n") + DeviceAccessNotice::howToGetAccessText();
    }
    return tip;
}

// A drive name sits 8 units below the tile top in a 170-unit width. A location name sits 48 units
// down and is 125 units wide, and this rectangle is the area helpEvent checks the pointer against.
QRect HardDiskAndFolderSelectDelegate::tileNameRect(const QRect& optionRect, int section)
{
    const QRect r = tileRect(optionRect);
    if (section == LocalDrives || section == ExternalDrives)
        return {columnLeft(r), r.top() + sy(8), sx(190) - sx(20), sy(30)};
    return {columnLeft(r), r.top() + sy(48), sx(125), sy(30)};
}

// The Local Drives header heads the page with no line above it. The other headers measure from the
// line that paint draws 10 units below the tile top, leaving 8 more units under it.
QRect HardDiskAndFolderSelectDelegate::headerTextRect(const QRect& r, int section)
{
    if (section == LocalDrives)
        return QRect(QPoint(r.left(), r.top() + sy(10)), QPoint(r.right(), r.bottom()));
    // Below the parting line, as high as a line of the header's font needs.
    const int y = r.top() + sy(10);
    return QRect(r.left(), y + sy(8), r.width(), r.bottom() - y - sy(8));
}

// Each entry holds a text, the extent its font needs and the room it is given: width and height
// for headers and location names, width only for the lines of a drive tile.
QVector<PaintedText> HardDiskAndFolderSelectDelegate::paintedTexts(const QStyleOptionViewItem& option,
                                                                   const QModelIndex& index) const
{
    const int section = index.data(SectionRole).toInt();
    const QRect r = option.rect;
    QVector<PaintedText> texts;
    const auto widthOf = [&texts](const QString& text, const QFont& font, int available) {
        texts.append({text, QFontMetrics(font).horizontalAdvance(text), available});
    };
    const auto heightOf = [&texts](const QString& text, const QFont& font, int available) {
        texts.append({text, QFontMetrics(font).height(), available});
    };
    const QFont bold = tileFont(option.font, 75, tileNamePointSize);
    // Sections outside LocalDrives..Locations yield no entries, just as paint draws nothing for
    // them.
    if (isHeader(index)) {
        if (section < LocalDrives || section > Locations)
            return texts;
        const QRect rect = headerTextRect(tileRect(r), section);
        widthOf(headerText(index), bold, rect.width());
        heightOf(headerText(index), bold, rect.height());
        return texts;
    }
    const QRect tile = tileRect(r);
    // The rectangle and the wrap flags match paintLocationTile, so the measured box is the one
    // painting needs.
    if (section == Locations) {
        const QString text = tileName(index);
        const QRect rect(columnLeft(tile), tile.top(), sx(128), tile.height());
        const QFontMetrics metrics(bold);
        const QRect needed = metrics.boundingRect(rect, wrappedText, text);
        texts.append({text, needed.width(), rect.width()});
        texts.append({text, needed.height(), rect.height()});
        return texts;
    }
    if (section != LocalDrives && section != ExternalDrives)
        return texts;
    const auto record = index.data(RecordRole).value<QDiskAndVolumeInfo>();
    const QRect nameRect = tileNameRect(r, section);
    const QString name = driveTileName(record, QFontMetrics(bold), nameRect.width());
    widthOf(name, fittedFont(bold, name, nameRect.width(), tileNameMinimumPointSize), nameRect.width());
    // Empty text means the tile shows no numbered-name line, so nothing is measured for it.
    const NumberedNameLine line = numberedNameLine(option.font, sx(190), record, name);
    if (!line.text.isEmpty())
        widthOf(line.text, line.font, sx(190));
    // The size text is measured in the same 220-unit row and 9-point font as paintDriveTile.
    widthOf(driveSizeText(record), tileFont(option.font, 50, 9.0), sx(190) + sx(30));
    return texts;
}

QString HardDiskAndFolderSelectDelegate::headerText(const QModelIndex& index)
{
    const int section = index.data(SectionRole).toInt();
    const int count = index.data(CountRole).toInt();
    if (section == LocalDrives)
        return tr("Local Drives (%1)").arg(count);
    return section == ExternalDrives ? tr("External Drives (%1)").arg(count) : tr("Specify a location");
}

// Headers span the view, or 300 units where there is no widget. The Local Drives header is 56
// high, and the others are 64 to make room for their parting line.
QSize HardDiskAndFolderSelectDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (isHeader(index)) {
        const int width = option.widget ? option.widget->width() : sx(300);
        return {width, index.data(SectionRole).toInt() == LocalDrives ? sy(56) : sy(64)};
    }
    return {sx(300), sy(126)};
}

// Returning true for every event on a header skips the base class's handling of it.
bool HardDiskAndFolderSelectDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                                  const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (isHeader(index))
        return true;
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

// The tile background is drawn before its contents. save/restore keeps the fonts, pens and brushes
// set here from reaching the next row.
void HardDiskAndFolderSelectDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const
{
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const QRect r = tileRect(option.rect);
    const int section = index.data(SectionRole).toInt();
    if (isHeader(index)) {
        // This range test relies on LocalDrives through Locations being the consecutive valid
        // section values.
        if (section < LocalDrives || section > Locations)
            return;
        painter->save();
        painter->setFont(tileFont(option.font, 75, 12.0));
        painter->setBrush(Qt::NoBrush);
        // Drawn at the same y that headerTextRect measures from.
        if (section != LocalDrives) {
            const int y = r.top() + sy(10);
            painter->setPen(QPen(DeviceColors::line, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
            painter->drawLine(r.left(), y, r.right() - sx(16), y);
        }
        painter->setPen(DeviceColors::primaryText);
        painter->drawText(headerTextRect(r, section), Qt::AlignLeft | Qt::AlignVCenter, headerText(index));
        painter->restore();
        return;
    }
    painter->save();
    // The fill and outline follow the state; the hover outline is 1.4 wide.
    setTileBrushAndPen(painter, option.state, 1.4);
    painter->drawRoundedRect(r, sx(12), sy(12));
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    if (section == LocalDrives || section == ExternalDrives)
        paintDriveTile(painter, option, r, index.data(RecordRole).value<QDiskAndVolumeInfo>());
    else if (section == Locations)
        paintLocationTile(painter, option, r, index.data(ItemIdRole).toInt());
    painter->restore();
}

void HardDiskAndFolderSelectDelegate::paintDriveTile(QPainter* painter, const QStyleOptionViewItem& option,
                                                     const QRect& r, const QDiskAndVolumeInfo& record) const
{
    paintDriveIcon(painter, iconRect(r), record);

    const int left = columnLeft(r);
    const int w = sx(190);
    // The same rectangle tileNameRect gives, so helpEvent's cut test matches what is painted.
    const QRect nameRect(left, r.top() + sy(8), w - sx(20), sy(30));
    const QFont nameFont = tileFont(option.font, 75, tileNamePointSize);
    const QString name = driveTileName(record, QFontMetrics(nameFont), nameRect.width());
    painter->setFont(fittedFont(nameFont, name, nameRect.width(), tileNameMinimumPointSize));
    painter->setPen(DeviceColors::primaryText);
    // The name is elided only when even the minimum fitted size is too wide; helpEvent then shows
    // it whole.
    painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
                      painter->fontMetrics().elidedText(name, Qt::ElideRight, nameRect.width()));

    const QRect barRect(left, nameRect.bottom() + 1 + sy(10), w, sy(6));
    paintUsageBar(painter, QRectF(barRect), record);
    // Shares the bar's band: the line appears where the bar draws nothing.
    paintNumberedName(painter, QRect(left, nameRect.bottom() + 1, w, sy(20)), record, name);

    const QRect sizeRect(left, barRect.bottom() + 1, w + sx(30), sy(30));
    painter->setFont(tileFont(option.font, 50, 9.0));
    painter->setPen(DeviceColors::primaryText);
    painter->drawText(sizeRect, Qt::AlignLeft | Qt::AlignVCenter,
                      painter->fontMetrics().elidedText(driveSizeText(record), Qt::ElideRight, sizeRect.width()));

    // Always shown: volumes of the same size are told apart by it.
    paintDriveStateLine(painter, QRect(left, sizeRect.bottom() + 1 - sy(5), w, sy(30)), record);
    // A 16-unit mark 30 units in from the right and 16 below the top.
    paintSelectionMark(painter, option, QRect(r.right() + 1 - sx(30), r.top() + sy(16), sx(16), sy(16)));
}

void HardDiskAndFolderSelectDelegate::paintLocationTile(QPainter* painter, const QStyleOptionViewItem& option,
                                                        const QRect& r, int itemId) const
{
    // The name wraps within a 128-unit column the tile's full height, and falls back to one elided
    // line when wrapping does not fit.
    const QRect icon = iconRect(r);
    painter->drawPixmap(icon, tileImage(QString::fromLatin1(locationIcon(itemId)), icon.size()));
    const QRect textRect(columnLeft(r), r.top(), sx(128), r.height());
    painter->setFont(tileFont(option.font, 75, 12.0));
    painter->setPen(DeviceColors::primaryText);
    const QString text = tr(locationText(itemId));
    if (fitsWrapped(painter->fontMetrics(), textRect, text))
        painter->drawText(textRect, wrappedText, text);
    else
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                          painter->fontMetrics().elidedText(text, Qt::ElideRight, textRect.width()));
    // Here the mark is centred vertically rather than set at a fixed top.
    paintSelectionMark(painter, option,
                       QRect(r.right() + 1 - sx(30), r.top() + r.height() / 2 - sy(8), sx(16), sy(16)));
}

// Selection wins over hover; a tile that is neither gets no mark.
void HardDiskAndFolderSelectDelegate::paintSelectionMark(QPainter* painter, const QStyleOptionViewItem& option,
                                                         const QRect& rect) const
{
    const char* name = option.state & QStyle::State_Selected    ? "cbx1.png"
                       : option.state & QStyle::State_MouseOver ? "cbx0.png"
                                                                : nullptr;
    if (name)
        painter->drawPixmap(rect, tileImage(QString::fromLatin1(name), rect.size()));
}

// Only ToolTip events are handled here; others go to the base class. Every handled path returns
// true, hiding any stale tip where nothing applies.
bool HardDiskAndFolderSelectDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                                const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip)
        return QAbstractItemDelegate::helpEvent(event, view, option, index);
    const int section = index.data(SectionRole).toInt();
    if (isHeader(index) || section < LocalDrives || section > Locations) {
        QToolTip::hideText();
        return true;
    }
    // Locations have no detail tooltip; a drive's detail tip covers the whole tile and takes
    // precedence over the name check.
    const QString tip =
        section == Locations ? QString() : driveToolTip(index.data(RecordRole).value<QDiskAndVolumeInfo>());
    if (!tip.isEmpty() && tileRect(option.rect).contains(event->pos())) {
        QToolTip::showText(event->globalPos(), plainToolTip(tip), view);
        return true;
    }
    // From here the tip shows the name only while the pointer is over the name rectangle and the
    // name was cut, re-running the painting's own test.
    const QString text = tileName(index);
    const QRect rect = tileNameRect(option.rect, section);
    const QFont nameFont = tileFont(option.font, 75, tileNamePointSize);
    const QFontMetrics metrics(section == Locations
                                   ? nameFont
                                   : fittedFont(nameFont, text, rect.width(), tileNameMinimumPointSize));
    // Locations test the wrapped 128-unit column that painting uses. Drives compare the elided
    // text at the fitted font with the whole name.
    const bool cut = section == Locations
                         ? !fitsWrapped(metrics, QRect(rect.left(), tileRect(option.rect).top(), sx(128),
                                                       tileRect(option.rect).height()),
                                        text)
                         : metrics.elidedText(text, Qt::ElideRight, rect.width()) != text;
    if (rect.contains(event->pos()) && cut)
        QToolTip::showText(event->globalPos(), plainToolTip(text), view);
    else
        QToolTip::hideText();
    return true;
}
