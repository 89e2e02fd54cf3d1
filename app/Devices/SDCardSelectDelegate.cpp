/*
 * Paints each SD card row as a rounded tile: a selection checkbox, the card icon, then three equal
 * columns with model name, total size and disk number. The record is read from CardRole. All
 * geometry derives from cardRect, so paint and helpEvent agree on where the name column lies. A
 * card with no read access gets a faded icon and a warning line under its disk number.
 */
#include "SDCardSelectDelegate.h"

#include "DeviceAccessNotice.h"
#include "DevicePageParts.h"
#include "DeviceScale.h"
#include "DeviceText.h"
#include "QDiskAndVolumeInfo.h"
#include "SizeText.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

QRect SDCardSelectDelegate::cardRect(const QRect& optionRect)
{
    // Inset by 16 scaled pixels on left, top and right but only 2 at the bottom, so stacked tiles
    // sit 18 scaled pixels apart.
    return optionRect.adjusted(sx(16), sy(16), -sx(16), -sy(2));
}

QSize SDCardSelectDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // Takes the view's full width (0 without a widget) and a fixed 128 scaled pixels of height.
    return {option.widget ? option.widget->width() : 0, sy(128)};
}

void SDCardSelectDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const
{
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    const auto card = index.data(CardRole).value<QDiskAndVolumeInfo>();
    painter->save();
    setTileBrushAndPen(painter, option.state, 1.3);
    const QRect r = cardRect(option.rect);
    painter->drawRoundedRect(r, 12, 12);
    // The card splits into three equal columns, e.g. 300 pixels each for a 900-pixel card; the
    // first also holds the mark and the icon.
    const int third = r.width() / 3;
    QFont font = option.font;
    font.setPointSizeF(12.0);

    const QRect mark(r.left() + sx(16), r.top() + r.height() / 2 - sy(8), sx(16), sy(16));
    paintSelectionMark(painter, option, mark);
    const QRect icon(mark.right() + sx(16), r.top() + (r.height() - sy(46)) / 2, sx(46), sy(46));
    // Opacity is saved and restored around the icon, so only the icon fades for an unreadable
    // card.
    painter->save();
    if (card.isUnreadable)
        painter->setOpacity(0.45);
    painter->drawPixmap(icon, tileImage(QStringLiteral("sd_card@2x.png"), icon.size()));
    painter->restore();

    // At unit scale the name column is third − 104 wide: 16 margin, 16 mark, 16 gap, 46 icon and
    // 12 gap.
    const QRect column1(QPoint(icon.right() + sx(12), r.top()), QPoint(r.left() + third - 1, r.bottom()));
    // On Qt's legacy weight scale, 75 is bold and 50 is normal.
    font.setWeight(75);
    painter->setFont(font);
    painter->setPen(DeviceColors::primaryText);
    painter->drawText(column1, Qt::AlignLeft | Qt::AlignVCenter,
                      painter->fontMetrics().elidedText(card.diskModel, Qt::ElideRight, column1.width()));

    // The save/restore pair undoes the font and pen changes below, including the warning colour.
    painter->save();
    font.setWeight(50);
    painter->setFont(font);
    // Columns two and three each start on the previous column's right edge and are a third wide.
    const QRect column2(QPoint(column1.right(), r.top()), QPoint(column1.right() + third - 1, r.bottom()));
    painter->drawText(column2, Qt::AlignHCenter | Qt::AlignVCenter, deviceSizeText(card.totalBytes));
    const QRect column3(QPoint(column2.right(), r.top()), QPoint(column2.right() + third - 1, r.bottom()));
    const QString disk = tr("Disk %1").arg(card.diskIndex);
    if (!card.isUnreadable) {
        painter->drawText(column3, Qt::AlignHCenter | Qt::AlignVCenter, disk);
    } else {
        // When unreadable, the disk text sits bottom-aligned in the upper half. A smaller bold
        // warning starts 4 scaled pixels below the middle.
        const int half = column3.height() / 2;
        painter->drawText(column3.adjusted(0, 0, 0, -half), Qt::AlignHCenter | Qt::AlignBottom, disk);
        font.setWeight(75);
        font.setPointSizeF(9.0);
        painter->setFont(font);
        painter->setPen(DeviceColors::warning);
        painter->drawText(column3.adjusted(0, column3.height() - half + sy(4), 0, 0), Qt::AlignHCenter | Qt::AlignTop,
                          DeviceAccessNotice::noAccessText());
    }
    painter->restore();
    painter->restore();
}

void SDCardSelectDelegate::paintSelectionMark(QPainter* painter, const QStyleOptionViewItem& option,
                                              const QRect& rect) const
{
    // The checked image is used when the row is selected, the unchecked one otherwise.
    const QString name = option.state & QStyle::State_Selected ? QStringLiteral("cbx1.png") : QStringLiteral("cbx0.png");
    painter->drawPixmap(rect, tileImage(name, rect.size()));
}

bool SDCardSelectDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                     const QModelIndex& index)
{
    // Other help events go to the base class; every tooltip event is consumed here.
    if (event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QRect r = cardRect(option.rect);
    const int third = r.width() / 3;
    const QRect hitArea(r.topLeft(), QPoint(r.left() + third - 1, r.bottom()));
    if (hitArea.contains(event->pos())) {
        const QString model = index.data(CardRole).value<QDiskAndVolumeInfo>().diskModel;
        QFont font = option.font;
        font.setPointSizeF(12.0);
        font.setWeight(75);
        // Matches paint's name column: third + 2 − 12 − 46 − 48 = third − 104 at unit scale, e.g.
        // 196 for a 300-pixel third. A tooltip thus appears only when the painted name was elided.
        const int width = third + sx(2) - sx(12) - sx(46) - 3 * sx(16);
        if (QFontMetrics(font).elidedText(model, Qt::ElideRight, width) != model) {
            QToolTip::showText(event->globalPos(), plainToolTip(model), view);
            return true;
        }
    }
    // Outside the name column, or with the name shown in full, any visible tooltip is hidden.
    QToolTip::hideText();
    return true;
}
