#pragma once
#include "QDiskAndVolumeInfo.h"

#include <QAbstractItemView>
#include <QStyle>

#include <initializer_list>

class QFont;
class QFontMetrics;
class QListView;
class QPainter;
class QPixmap;
class QSize;
class QString;
class QWidget;

// What the device pages and their tile delegates share.

// The program image `name` scaled to fit `size` (kept in Qt's pixmap cache:
// tiles repaint on every hover); a null pixmap when the image is missing.
QPixmap tileImage(const QString& name, const QSize& size);

// The base font at a weight and point size.
QFont tileFont(const QFont& base, int weight, double pointSize);
// The font, from font down by half points to minimumPointSize, at which text
// fits into width: a long name in a wide script is shown whole; past the
// minimum it is cut short, and its tooltip says it whole.
QFont fittedFont(const QFont& font, const QString& text, int width, double minimumPointSize);

// The point sizes of a drive tile's name: its own, and the least it shrinks to.
constexpr double tileNamePointSize = 12.0;
constexpr double tileNameMinimumPointSize = 8.0;

// A tile's fill and outline for its state: pale blue when selected, outlined
// in the accent colour (hoverPenWidth wide) under the mouse, plain otherwise.
void setTileBrushAndPen(QPainter* painter, QStyle::State state, double hoverPenWidth);

// A list of tiles: one selected at a time, no editing or dragging, no
// horizontal scroll bar, hover tracked for the tiles' looks.
void setupTileList(QListView* list, QAbstractItemView::ScrollMode scrollMode, const char* style);

// The white bar along a page's foot: the widgets of `leading` from the left,
// `trailing` at the right, a line above.
QWidget* makeActionBar(QWidget* parent, std::initializer_list<QWidget*> leading, QWidget* trailing);

// The image file or device node a volume is read from ("card.img", "sdc1").
QString driveSourceName(const QDiskAndVolumeInfo& record);
// A whole disk's name: its model and its device node ("card.img (loop3)",
// "Samsung SSD (nvme0n1)"), or the node alone where it has no model.
QString diskTitle(const QDiskAndVolumeInfo& record);
// A disk's or volume's size in the chosen language, never 1000 units or more
// below GB ("1.00 GB" for 1023 MiB).
QString deviceSizeText(quint64 bytes);

// What a drive tile names. A numbered volume (lost, unmounted, unallocated)
// also shows what tells it apart from others like it, its label and its image
// or device: "Unmounted Partition - 1 (CAMERA, a.img)" where both fit into
// width, else "CAMERA, a.img" alone, its display name then leading its tooltip.
QString driveTileName(const QDiskAndVolumeInfo& record, const QFontMetrics& metrics, int width);
// Where a numbered volume's tile names it by its label or device alone, its
// display name ("Unmounted Partition - 1") takes the line of the usage bar it
// has none of (its free space is unknown), in band.
void paintNumberedName(QPainter* painter, const QRect& band, const QDiskAndVolumeInfo& record,
                       const QString& shownName);
// That line's text (empty where the tile shows none) and the font it fits at,
// down to 7.5 points; past that it keeps its number ("Nicht eingeb... - 2").
struct NumberedNameLine {
    QString text;
    QFont font;
};
NumberedNameLine numberedNameLine(const QFont& base, int width, const QDiskAndVolumeInfo& record,
                                  const QString& shownName);
// "used / total" in the current language, as the usage bar shows; the total
// alone where the free space is unknown.
QString driveSizeText(const QDiskAndVolumeInfo& record);
// The line under the sizes: the file system, or the "No access" mark (in the
// warning colour) of a device this user may not read.
void paintDriveStateLine(QPainter* painter, const QRect& rect, const QDiskAndVolumeInfo& record);
// The usage bar: a track with the used part, nothing where the free space is unknown.
void paintUsageBar(QPainter* painter, const QRectF& track, const QDiskAndVolumeInfo& record);
// The tile's picture, faded for a device this user may not read.
void paintDriveIcon(QPainter* painter, const QRect& rect, const QDiskAndVolumeInfo& record);
