/*
 * Draws and handles the rows of the file-system path tree. Each row gets a rounded background, an
 * arrow for rows treated as expandable, a check box, a type icon, the elided name and a
 * right-aligned count. checkBoxRect and nameRect supply the shared geometry for paint, editorEvent
 * and helpEvent, so hit-testing and tooltips line up with what is drawn. Mouse input is turned
 * into the signals itemCheckStateToggled, itemClicked and itemDoubleClicked instead of editing the
 * model. Tooltips appear only for names cut short by elision.
 */
#include "FileSystemPathTreeDelegate.h"

#include "XApplication.h"
#include "DisplayLocale.h"
#include "FileSystemPathTreeModel.h"
#include "FileTypeIconProvider.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace {

// Used both to measure the space kept for the count and to paint it, so the two always agree on
// the text.
QString countText(const QModelIndex& index)
{
    return formatCount(index.data(FileSystemPathTreeModel::CountRole).toULongLong());
}

QFont sizedFont(const QStyleOptionViewItem& option, int points)
{
    QFont font = option.font;
    font.setPointSize(points);
    return font;
}

// True only when the row has a model and at least one child row at the moment. A null model gives
// false.
bool showsChildren(const QModelIndex& index)
{
    return index.model() && index.model()->rowCount(index) > 0;
}

} // namespace

// Escaping keeps characters such as "<" in a file name visible as written. The <qt> wrapper marks
// the text as rich text.
QString FileSystemPathTreeDelegate::plainToolTip(const QString& text)
{
    return QStringLiteral("<qt>%1</qt>").arg(text.toHtmlEscaped());
}

// A square scaledY(14) on a side, scaledX(4) in from the row's left, centred vertically. At scale
// 1 on a row from y=0 to 35, the centre is 17 and the box runs from y=10.
QRect FileSystemPathTreeDelegate::checkBoxRect(const QStyleOptionViewItem& option) const
{
    const int side = XApplication::scaledY(14);
    return QRect(option.rect.left() + XApplication::scaledX(4), option.rect.center().y() - side / 2, side, side);
}

// The name slot starts after the check box, a gap, the 22-px icon and a pad, and stops before the
// room kept for the count. At scale 1 on a row from x=0 to 299 with a count 14 px wide: the box
// ends at 17, the icon starts at 22, left = 48, reserve = 22, width = 299 - 22 - 4 - 48 = 225.
// qMax keeps the width at zero on very narrow rows.
QRect FileSystemPathTreeDelegate::nameRect(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QRect box = checkBoxRect(option);
    const int icon = XApplication::scaledY(22);
    const int iconLeft = box.right() + 1 + XApplication::scaledX(4);
    const QFontMetrics metrics(sizedFont(option, 12));
    const int pad = XApplication::scaledX(4);
    const int reserve = metrics.horizontalAdvance(countText(index)) + 2 * pad;
    const int left = iconLeft + icon + pad;
    return QRect(left, option.rect.center().y() - icon / 2, qMax(0, option.rect.right() - reserve - pad - left), icon);
}

void FileSystemPathTreeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
    if (!index.isValid())
        return;
    // Every pen, brush and font change below is undone by the matching restore.
    painter->save();
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter->setPen(Qt::NoPen);
    if (option.state & QStyle::State_Selected)
        painter->setBrush(QColor(QStringLiteral("#EFF6FF")));
    else if (option.state & QStyle::State_MouseOver)
        painter->setBrush(QColor(QStringLiteral("#F8FAFC")));
    else
        painter->setBrush(Qt::white);
    const qreal rx = XApplication::scaledX(8);
    const qreal ry = XApplication::scaledY(8);
    // A row is drawn as a leaf when it is a child row, or a top-level row with a zero count, and
    // has no child rows now. A top-level row with a non-zero count gets the arrow even before any
    // children are present.
    const bool leaf = (index.parent().isValid() || index.data(FileSystemPathTreeModel::CountRole).toLongLong() == 0)
                      && !showsChildren(index);
    if (leaf) {
        painter->drawRoundedRect(option.rect, rx, ry);
    } else {
        // The background is stretched scaledX(20) left of the row rect. The open or closed arrow,
        // picked by State_Open, is drawn at that new left edge.
        const QRect wide = option.rect.adjusted(-XApplication::scaledX(20), 0, 0, 0);
        painter->drawRoundedRect(wide, rx, ry);
        const QString name = option.state & QStyle::State_Open ? QStringLiteral("tree_expanded@2x.png")
                                                               : QStringLiteral("tree_collapsed@2x.png");
        const QPixmap arrow = QPixmap(QStringLiteral(":/images/%1").arg(name))
                                  .scaled(XApplication::scaledX(22), XApplication::scaledX(22), Qt::KeepAspectRatio,
                                          Qt::SmoothTransformation);
        painter->drawPixmap(wide.left(), wide.center().y() - arrow.height() / 2, arrow);
    }
    const QRect box = checkBoxRect(option);
    const int side = XApplication::scaledY(22);
    // The pixmap is asked for at 22 px but drawn into the 14-px box rect, so drawPixmap scales it
    // down to fit.
    painter->drawPixmap(box, FileTypeIconProvider::checkBoxPixmap(
                                 quint8(index.data(FileSystemPathTreeModel::CheckStateRole).toInt()), QSize(side, side)));
    // Built on the first paint and shared by every later paint call.
    static const FileTypeIconProvider icons;
    // Uses the same left-edge arithmetic as nameRect, so the icon and the name slot never overlap.
    const QRect iconRect(box.right() + 1 + XApplication::scaledX(4), option.rect.center().y() - side / 2, side, side);
    painter->drawPixmap(iconRect, icons.scaledIcon(quint8(index.data(FileSystemPathTreeModel::TypeCodeRole).toInt()),
                                                   QSize(side, side)));

    const QRect names = nameRect(option, index);
    painter->setFont(sizedFont(option, 12));
    painter->setPen(QColor(QStringLiteral("#0F172A")));
    const QString name = index.data(Qt::DisplayRole).toString();
    painter->drawText(names, Qt::AlignLeft | Qt::AlignVCenter,
                      painter->fontMetrics().elidedText(name, Qt::ElideRight, names.width()));
    const int pad = XApplication::scaledX(4);
    const QString count = countText(index);
    const int reserve = painter->fontMetrics().horizontalAdvance(count) + 2 * pad;
    // Sized with the 12-point metrics set just above, as in nameRect, but the count is painted in
    // 9 points and right-aligned inside that room.
    const QRect counts(option.rect.right() - reserve - pad, option.rect.top(), reserve, option.rect.height());
    // The count is skipped when its rect would not start right of the name slot's left edge, as
    // happens on rows too narrow for it.
    if (counts.left() > names.left()) {
        painter->setFont(sizedFont(option, 9));
        painter->setPen(QColor(QStringLiteral("#64748B")));
        painter->drawText(counts, Qt::AlignRight | Qt::AlignVCenter, count);
    }
    painter->restore();
}

QSize FileSystemPathTreeDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Every row is a fixed scaledY(36) high; only the width comes from the base class.
    size.setHeight(XApplication::scaledY(36));
    return size;
}

// Every press and double-click is consumed here; presses with other buttons are swallowed with no
// signal. The hit strip is the check box column from the box top down to the row bottom. A click
// there toggles only rows with a non-zero count, and on zero-count rows it still does nothing
// else. Since the first press of a double-click arrives as a plain press, a double-click first
// emits itemClicked and then itemDoubleClicked.
bool FileSystemPathTreeDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                             const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return true;
    const QRect box = checkBoxRect(option);
    const QRect hit(box.left(), box.top(), box.width(), option.rect.bottom() - box.top() + 1);
    if (hit.contains(mouse->pos())) {
        if (index.data(FileSystemPathTreeModel::CountRole).toLongLong() != 0)
            emit itemCheckStateToggled(index);
        return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        emit itemDoubleClicked(index);
        QStyledItemDelegate::editorEvent(event, model, option, index);
        return true;
    }
    emit itemClicked(index);
    return true;
}

// The tooltip shows only while the pointer is over the name slot and the name really is elided at
// the painted font. In any other case an open tooltip is hidden. Tooltip events are always
// reported as handled.
bool FileSystemPathTreeDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                           const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QRect names = nameRect(option, index);
    const QString name = index.data(Qt::DisplayRole).toString();
    const QFontMetrics metrics(sizedFont(option, 12));
    if (names.contains(event->pos()) && metrics.elidedText(name, Qt::ElideRight, names.width()) != name)
        QToolTip::showText(event->globalPos(), plainToolTip(name), view);
    else
        QToolTip::hideText();
    return true;
}
