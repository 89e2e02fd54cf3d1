/*
 * Paints each cell of the thumbnail strip: a light rounded box holding the file's picture, or its
 * type icon when the model has none, with the file name under it, cut in the middle when too long,
 * and a blue outline while the cell is selected or hovered. The document pointer comes from the
 * display role and the picture from the decoration role.
 */
#include "ThumbDelegate.h"

#include "XApplication.h"
#include "DocumentInfo.h"
#include "FileTypeIconProvider.h"
#include "ThemeColors.h"

#include <QPainter>
#include <QPainterPath>

QSize ThumbDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    // Each cell is 124 by 100 at scale 1; ThumbView also reads this width to work out which cells
    // are on screen.
    return QSize(XApplication::scaledX(124), XApplication::scaledY(100));
}

void ThumbDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    static const FileTypeIconProvider provider;
    auto* doc = index.data(Qt::DisplayRole).value<DocumentInfo*>();
    painter->save();
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);

    // The box leaves 4 pixels above and 16 below inside the cell; the name line starts 4 pixels
    // under the box.
    const QRect box = option.rect.adjusted(0, XApplication::scaledY(4), 0, -XApplication::scaledY(16));
    const int radius = XApplication::scaledX(8);
    QPainterPath rounded;
    rounded.addRoundedRect(box, radius, radius);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(0xEB, 0xF5, 0xFF));
    painter->drawPath(rounded);

    // Saved on its own so the clip set for an oversized picture is gone before the name and
    // outline are drawn.
    painter->save();
    QPixmap picture = index.data(Qt::DecorationRole).value<QPixmap>();
    if (picture.isNull() && doc)
        picture = provider.scaledIcon(quint8(doc->typeCode),
                                      QSize(XApplication::scaledX(52), XApplication::scaledY(52)));
    if (!picture.isNull()) {
        // Only a picture larger than the box is clipped to the rounded corners and shrunk. For a
        // 124 by 80 box, a 200 by 100 picture becomes 124 by 62 and is drawn 9 pixels below the
        // box top.
        if (picture.width() > box.width() || picture.height() > box.height()) {
            painter->setClipPath(rounded);
            picture = picture.scaled(QSize(qMin(box.width(), picture.width()), qMin(box.height(), picture.height())),
                                     Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
        painter->drawPixmap(box.left() + (box.width() - picture.width()) / 2,
                            box.top() + (box.height() - picture.height()) / 2, picture);
    }
    painter->restore();

    const QRect nameLine(option.rect.left(), box.bottom() + XApplication::scaledY(4), option.rect.width(),
                         XApplication::scaledY(24));
    painter->setPen(ThumbTheme::secondaryText());
    QFont font = painter->font();
    font.setPointSizeF(10.5);
    painter->setFont(font);
    const QString name = painter->fontMetrics().elidedText(DocumentInfo::fileName(doc), Qt::ElideMiddle,
                                                           nameLine.width());
    painter->drawText(nameLine, Qt::AlignCenter, name);

    if (option.state & (QStyle::State_Selected | QStyle::State_MouseOver)) {
        painter->setPen(QPen(QColor(0x25, 0x63, 0xEB), 1.2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter->setBrush(Qt::NoBrush);
        const int dx = XApplication::scaledX(1), dy = XApplication::scaledY(1);
        painter->drawRoundedRect(box.adjusted(dx, dy, -dx, -dy), radius, radius);
    }
    painter->restore();
}
