/*
 * Draws each line as the path, with native separators and elided in the middle, followed by the
 * file's data state in parentheses, which is never elided. layoutLine builds that text in a copy
 * of the style option. Both paint and paintedTexts go through it, so what is measured is what is
 * drawn, while sizeHint measures only the shortest form the line can take.
 */
#include "NotWholeFileDelegate.h"

#include "FileDataStateText.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QStyle>

#include <algorithm>

namespace {

// Qt's item delegate keeps this much either side of a text.
int textMargins(const QStyle* style, const QWidget* widget)
{
    return 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1);
}

const QStyle* styleOf(const QStyleOptionViewItem& option)
{
    // Without a widget, the application's style is used.
    return option.widget ? option.widget->style() : QApplication::style();
}

QString stateSuffix(const QModelIndex& index)
{
    return QStringLiteral(" (%1)").arg(
        FileDataStateText::of(quint32(index.data(NotWholeFileDelegate::DataStateRole).toUInt())));
}

} // namespace

QRect NotWholeFileDelegate::layoutLine(QStyleOptionViewItem& option, const QModelIndex& index) const
{
    initStyleOption(&option, index);
    const QStyle* style = styleOf(option);
    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &option, option.widget)
                           .adjusted(0, 0, -textMargins(style, option.widget), 0);
    const QString suffix = stateSuffix(index);
    const QString path = QDir::toNativeSeparators(index.data(PathRole).toString());
    // The path gets the text area minus the suffix: with 300 pixels and an 80-pixel suffix, the
    // path is elided to 220. When the suffix alone is wider than the area, the room is clamped to
    // 0.
    const int room = area.width() - option.fontMetrics.horizontalAdvance(suffix);
    option.text = option.fontMetrics.elidedText(path, Qt::ElideMiddle, std::max(room, 0)) + suffix;
    // Whatever still does not fit is the style's to clip: the state is never elided away.
    option.textElideMode = Qt::ElideNone;
    return area;
}

void NotWholeFileDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem shown = option;
    layoutLine(shown, index);
    styleOf(option)->drawControl(QStyle::CE_ItemViewItem, &shown, painter, option.widget);
}

QSize NotWholeFileDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem least = option;
    initStyleOption(&least, index);
    // Measures three dots and the suffix, the narrowest the line can become.
    least.text = QStringLiteral("...") + stateSuffix(index);
    return styleOf(option)->sizeFromContents(QStyle::CT_ItemViewItem, &least, QSize(), option.widget);
}

QVector<PaintedText> NotWholeFileDelegate::paintedTexts(const QStyleOptionViewItem& option,
                                                        const QModelIndex& index) const
{
    QStyleOptionViewItem shown = option;
    QRect area = layoutLine(shown, index);
    // A line running past the list's right edge is cut there; one below its
    // bottom is scrolled to.
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
        area.setRight(std::min(area.right(), view->viewport()->rect().right()));
    // Two entries: the text's width against the visible width of its area, and one line's height
    // against the area's height.
    return {{shown.text, shown.fontMetrics.horizontalAdvance(shown.text), area.width()},
            {shown.text, shown.fontMetrics.height(), area.height()}};
}
