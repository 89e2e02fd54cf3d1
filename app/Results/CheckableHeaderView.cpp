/*
 * A table header with a tri-state check box drawn in section 0 and one sort button that moves to
 * the section being sorted. A section click records the previous and new sort sections, moves the
 * button and clicks it. The button's handler then picks the new order and emits sortButtonClicked.
 * sortOrders_ keeps one order per section. The last section takes no presses and no plain
 * releases.
 */
#include "CheckableHeaderView.h"

#include "XApplication.h"
#include "FileTypeIconProvider.h"
#include "XPushButton.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// Sections 0 to 3 start ascending; any other section gets its entry the first time it is clicked.
const QHash<int, Qt::SortOrder> initialOrders{
    {0, Qt::AscendingOrder}, {1, Qt::AscendingOrder}, {2, Qt::AscendingOrder}, {3, Qt::AscendingOrder}};

QPixmap checkBox(int state)
{
    // The state is clamped to 0 to 2, so for example 5 draws as 2.
    return FileTypeIconProvider::checkBoxPixmap(quint8(qBound(0, state, 2)),
                                                QSize(XApplication::scaledX(14), XApplication::scaledY(14)));
}

} // namespace

CheckableHeaderView::CheckableHeaderView(Qt::Orientation orientation, QWidget* parent)
    : QHeaderView(orientation, parent), sortOrders_(initialOrders)
{
    // These registrations let the two enum types travel in queued signal connections.
    qRegisterMetaType<Qt::SortOrder>("Qt::SortOrder");
    qRegisterMetaType<Qt::CheckState>("Qt::CheckState");
    setFixedHeight(XApplication::scaledY(40));
    sortButton_ = new XPushButton(this);
    sortButton_->setFixedSize(XApplication::scaledX(16), XApplication::scaledY(16));
    // Starts on the descending picture, which the handler also shows whenever the order is
    // ascending.
    setSortPicture(QStringLiteral("sort_desc@2x.png"));
    setSectionsClickable(true);
    connect(this, &QHeaderView::sectionClicked, this, &CheckableHeaderView::onSectionClicked);
    connect(sortButton_, &XPushButton::clicked, this, &CheckableHeaderView::onSortButtonClicked);
}

CheckableHeaderView::~CheckableHeaderView()
{
    delete sortButton_;
}

void CheckableHeaderView::setSortPicture(const QString& name)
{
    const QString path = QStringLiteral(":/images/%1").arg(name);
    sortButton_->setHoverPixmaps(path, path, false);
    sortButton_->scalePixmaps(sortButton_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void CheckableHeaderView::setCheckState(int state)
{
    checkState_ = state;
    // Only section 0 holds the box, so only that section is repainted.
    updateSection(0);
}

void CheckableHeaderView::setSortButtonEnabled(bool enabled) { sortButton_->setEnabled(enabled); }

void CheckableHeaderView::setSortButtonVisible(bool visible)
{
    sortButton_->setVisible(visible);
    // Repaints because paintSection hides the dividers and the titles after section 0 while the
    // button is hidden.
    viewport()->update();
}

void CheckableHeaderView::resetSort()
{
    sortOrders_ = initialOrders;
    sortSection_ = 0;
}

QRect CheckableHeaderView::checkBoxRect() const
{
    // The hit area starts 12 scaled pixels into section 0, is as wide as the box pixmap and as
    // tall as the header, matching where paintSection draws the box.
    return QRect(sectionPosition(0) + XApplication::scaledX(12), 0, checkBox(checkState_).width(), height());
}

void CheckableHeaderView::mousePressEvent(QMouseEvent* event)
{
    // The Path title cannot be pressed.
    if (model() && logicalIndexAt(event->pos()) == model()->columnCount() - 1) {
        // An ignored press goes on to the parent widget. The last column is found from the model's
        // column count.
        event->ignore();
        return;
    }
    QHeaderView::mousePressEvent(event);
}

void CheckableHeaderView::mouseReleaseEvent(QMouseEvent* event)
{
    const int section = logicalIndexAt(event->pos());
    // A left release on the box asks for the opposite state: 2 (checked) asks for Unchecked, and
    // any other state, partial included, asks for Checked. The stored state changes only through
    // setCheckState.
    if (event->button() == Qt::LeftButton && section == 0 && checkBoxRect().contains(event->pos())) {
        emit checkBoxClicked(checkState_ == 2 ? Qt::Unchecked : Qt::Checked);
        return;
    }
    if (model() && section == model()->columnCount() - 1) {
        event->ignore();
        return;
    }
    QHeaderView::mouseReleaseEvent(event);
}

void CheckableHeaderView::onSectionClicked(int section)
{
    // Moving to another section resets that section to ascending, so its first sort is ascending.
    if (section != sortSection_)
        sortOrders_[section] = Qt::AscendingOrder;
    previousSortSection_ = sortSection_;
    sortSection_ = section;
    placeSortButton();
    // click() reaches onSortButtonClicked through the button's clicked signal. If the button is
    // disabled, click() does nothing, so the new section is recorded but no sort is emitted.
    sortButton_->click();
}

void CheckableHeaderView::onSortButtonClicked()
{
    const int c = sortSection_;
    const int p = previousSortSection_;
    const Qt::SortOrder o = sortOrders_.value(c, Qt::AscendingOrder);
    // The order becomes descending only when the same section is sorted again from a
    // non-descending order. Clicking one section repeatedly toggles between ascending and
    // descending, while switching to another section starts it at ascending.
    const Qt::SortOrder n = p == c && o != Qt::DescendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    sortOrders_[c] = n;
    setSortPicture(n == Qt::DescendingOrder ? QStringLiteral("sort_asc@2x.png") : QStringLiteral("sort_desc@2x.png"));
    previousSortSection_ = c;
    // The third argument tells receivers whether the sort section changed.
    emit sortButtonClicked(c, n, p != c);
}

void CheckableHeaderView::updateGeometries()
{
    QHeaderView::updateGeometries();
    // Keeps the button on its section whenever sections resize or scroll.
    placeSortButton();
}

void CheckableHeaderView::placeSortButton()
{
    if (!sortButton_ || !model())
        return;
    QFont font = this->font();
    font.setPointSizeF(10.5);
    const QString title = model()->headerData(sortSection_, orientation(), Qt::DisplayRole).toString();
    const int w = QFontMetrics(font).horizontalAdvance(title);
    // The button goes just past the title: 22 scaled pixels plus the title width, plus 24 more in
    // section 0 for the check box. If that overflows the section, it sits 5 scaled pixels inside
    // the section's end. For example, a section at 0 of size 100 with a 70-wide title and a
    // 16-wide button at unit scale gives 116, which is moved back to 79.
    int x = sectionPosition(sortSection_) + XApplication::scaledX(22) + w + (sortSection_ == 0 ? XApplication::scaledX(24) : 0);
    const int end = sectionPosition(sortSection_) + sectionSize(sortSection_);
    if (x + sortButton_->width() > end)
        x = end - XApplication::scaledX(5) - sortButton_->width();
    // offset() turns the logical position into viewport coordinates when the header is scrolled;
    // the button is centred vertically.
    sortButton_->move(x - offset(), (height() - sortButton_->height()) / 2);
}

void CheckableHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    painter->save();
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const bool buttonShown = !sortButton_->isHidden();
    // Without a model, section 4 is taken as the last one.
    const int last = model() ? model()->columnCount() - 1 : 4;
    // Dividers are drawn only while the button shows, and never after the last section.
    if (logicalIndex != last && buttonShown) {
        painter->setPen(QColor(QStringLiteral("#E2E8F0")));
        painter->drawLine(rect.right() + 1, rect.top() + XApplication::scaledY(10), rect.right() + 1,
                          rect.bottom() - XApplication::scaledY(10) + 1);
    }
    if (logicalIndex == 0) {
        const QPixmap box = checkBox(checkState_);
        painter->drawPixmap(rect.left() + XApplication::scaledX(12), (height() - box.height()) / 2, box);
    }
    painter->setPen(QColor(QStringLiteral("#64748B")));
    QFont font = painter->font();
    font.setPointSizeF(10.5);
    painter->setFont(font);
    // While the sort button is hidden, only section 0 keeps its title.
    if (logicalIndex == 0 || buttonShown) {
        // Section 0's title starts after the check box, 36 scaled pixels in; the other titles
        // start 12 in.
        const int indent = logicalIndex == 0 ? XApplication::scaledX(36) : XApplication::scaledX(12);
        const QString title = model() ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString()
                                      : QString();
        painter->drawText(rect.adjusted(indent, 0, -indent, 0), Qt::AlignLeft | Qt::AlignVCenter, title);
    }
    painter->restore();
}
