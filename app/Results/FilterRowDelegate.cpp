/*
 * Paints one row of a filter popup as a mark, an optional icon and a label, and turns left clicks
 * into check-state changes. The label and icon come from the table function given at construction,
 * called with the row's ValueRole value, so the model only has to hold values and check states.
 * CheckRowDelegate toggles the clicked row, while RadioRowDelegate goes through checkOnly so that
 * only the clicked row of its column ends up checked. Both use isRowClick, so a press alone
 * changes nothing: the change comes when the left button is released inside the row.
 */
#include "FilterRowDelegate.h"

#include "AppManager.h"
#include "XApplication.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// The four pixmaps are loaded and scaled once, on the first call, and kept for the life of the
// program. The outer index is the mark kind and the inner one is the check state, so a checked
// radio row takes pixmaps[1][1].
const QPixmap& markPixmap(FilterRowDelegate::Mark mark, bool checked)
{
    auto load = [](const char* name) {
        return QPixmap(AppManager::imagePath(QString::fromLatin1(name)))
            .scaled(XApplication::scaledX(14), XApplication::scaledY(14), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    };
    static const QPixmap pixmaps[2][2] = {{load("cbx0.png"), load("cbx1.png")},
                                          {load("radio_unchecked@2x.png"), load("radio_checked@2x.png")}};
    return pixmaps[mark == FilterRowDelegate::RadioMark][checked];
}

} // namespace

FilterRowDelegate::FilterRowDelegate(Mark mark, QSize sizeHint, std::function<FilterRow(int)> table, QObject* parent)
    : QStyledItemDelegate(parent), mark_(mark), sizeHint_(sizeHint), table_(std::move(table))
{
}

void FilterRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    const QRect row = option.rect;
    painter->fillRect(row, QColor((option.state & QStyle::State_MouseOver) ? "#F8FAFC" : "#FFFFFF"));

    // Anything other than Qt::Checked, partially checked included, draws the empty mark.
    const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    const QRect markRect(row.left() + XApplication::scaledX(8), row.top() + XApplication::scaledY(9),
                         XApplication::scaledX(14), XApplication::scaledY(14));
    painter->drawPixmap(markRect, markPixmap(mark_, checked));

    const FilterRow look = table_(index.data(ValueRole).toInt());
    // Text starts 4 scaled pixels right of the mark. markRect.right() is the mark's last pixel,
    // hence the + 1.
    int textLeft = markRect.right() + 1 + XApplication::scaledX(4);
    if (mark_ == CheckMark) {
        if (look.icon.isEmpty()) {
            painter->restore();
            return;
        }
        const QRect iconRect(textLeft, row.top() + XApplication::scaledY(5), XApplication::scaledX(22),
                             XApplication::scaledY(22));
        painter->drawPixmap(iconRect, QPixmap(AppManager::imagePath(look.icon)));
        textLeft = iconRect.right() + 1 + XApplication::scaledX(4);
    }
    painter->setPen(QColor("#0F172A"));
    painter->setFont(option.font);
    // The text box runs to the row's right edge and is centred in the row's full height.
    painter->drawText(QRect(textLeft, row.top(), row.right() - textLeft + 1, row.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, look.label);
    painter->restore();
}

QSize FilterRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return QSize(XApplication::scaledX(sizeHint_.width()), XApplication::scaledY(sizeHint_.height()));
}

bool FilterRowDelegate::isRowClick(const QEvent* event, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    // A release outside the row, with another button, or on an item without
    // Qt::ItemIsUserCheckable is left to the default handling.
    return mouse->button() == Qt::LeftButton && option.rect.contains(mouse->pos())
           && (index.flags() & Qt::ItemIsUserCheckable);
}

void FilterRowDelegate::checkOnly(QAbstractItemModel* model, const QModelIndex& index)
{
    // Siblings are unchecked with the model's signals blocked, so listeners see only the one
    // change for the clicked row. The earlier blocked state is restored rather than cleared, so a
    // caller that had already blocked signals keeps them blocked.
    const bool blocked = model->blockSignals(true);
    for (int row = 0; row < model->rowCount(index.parent()); ++row)
        model->setData(model->index(row, index.column(), index.parent()), Qt::Unchecked, Qt::CheckStateRole);
    model->blockSignals(blocked);
    model->setData(index, Qt::Checked, Qt::CheckStateRole);
}

CheckRowDelegate::CheckRowDelegate(QSize sizeHint, std::function<FilterRow(int)> table, QObject* parent)
    : FilterRowDelegate(CheckMark, sizeHint, std::move(table), parent)
{
}

bool CheckRowDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                   const QModelIndex& index)
{
    if (!isRowClick(event, option, index))
        return false;
    const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    // Flips between checked and unchecked, and a partially checked row becomes checked.
    model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    return true;
}

RadioRowDelegate::RadioRowDelegate(QSize sizeHint, std::function<FilterRow(int)> table, QObject* parent)
    : FilterRowDelegate(RadioMark, sizeHint, std::move(table), parent)
{
}

bool RadioRowDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                   const QModelIndex& index)
{
    if (!isRowClick(event, option, index))
        return false;
    checkOnly(model, index);
    return true;
}
