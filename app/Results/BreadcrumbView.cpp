/*
 * Shows a path as a horizontal list of crumbs and separator items in a QStandardItemModel, drawn
 * by BreadcrumbDelegate. setPath rebuilds the model on every call and on each resize, putting an
 * ellipsis in the middle until the path fits the viewport. Clicks on real crumbs emit pathClicked.
 * The viewport filter switches the cursor over clickable items. KindRole is false for a crumb and
 * true for a separator or the ellipsis; an item without it is not drawn.
 */
#include "BreadcrumbView.h"

#include "XApplication.h"
#include "StorageDeviceManager.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStandardItemModel>

namespace {

// Returns true for separators and for the ellipsis, since setPath marks both with true.
bool isSeparatorKind(const QModelIndex& index) { return index.data(BreadcrumbView::KindRole).toBool(); }

} // namespace

QFont BreadcrumbDelegate::crumbFont(const QFont& base)
{
    QFont font = base;
    font.setPointSizeF(12);
    return font;
}

QFont BreadcrumbDelegate::separatorFont()
{
    return QFont(QStringLiteral("Calibri"), 12);
}

void BreadcrumbDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // An index without KindRole is left blank.
    const QVariant kind = index.data(BreadcrumbView::KindRole);
    if (!kind.isValid())
        return;
    painter->save();
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const QString text = index.data(Qt::DisplayRole).toString();
    if (!kind.toBool()) {
        const QFont font = crumbFont(option.font);
        painter->setFont(font);
        // A hovered crumb turns blue, while separators keep the dark colour.
        painter->setPen(QColor(option.state & QStyle::State_MouseOver ? QStringLiteral("#2563EB")
                                                                        : QStringLiteral("#0F172A")));
        // The name is translated first, then elided at the right to the cell width less 3 scaled
        // pixels.
        const QString shown = QFontMetrics(font).elidedText(translateDisplayName(text), Qt::ElideRight,
                                                            option.rect.width() - XApplication::scaledX(3));
        painter->drawText(option.rect, Qt::AlignLeft | Qt::AlignVCenter, shown);
    } else {
        painter->setFont(separatorFont());
        painter->setPen(QColor(QStringLiteral("#0F172A")));
        painter->drawText(option.rect, Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    painter->restore();
}

QSize BreadcrumbDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QVariant kind = index.data(BreadcrumbView::KindRole);
    const QString text = index.data(Qt::DisplayRole).toString();
    // Items without a kind still take 32 scaled pixels.
    int width = XApplication::scaledX(32);
    if (kind.isValid() && !kind.toBool())
        width = XApplication::scaledX(4) + QFontMetrics(crumbFont(option.font)).horizontalAdvance(translateDisplayName(text));
    else if (kind.isValid())
        width = XApplication::scaledX(4) + QFontMetrics(separatorFont()).horizontalAdvance(text);
    return QSize(width, XApplication::scaledY(32));
}

BreadcrumbView::BreadcrumbView(QWidget* parent) : QListView(parent)
{
    model_ = new QStandardItemModel(this);
    setModel(model_);
    setItemDelegate(new BreadcrumbDelegate(this));
    setFlow(QListView::LeftToRight);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWrapping(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSpacing(0);
    setStyleSheet(QStringLiteral("QListView{border: none;}"));
    viewport()->setMouseTracking(true);
    viewport()->installEventFilter(this);
    connect(this, &QListView::clicked, this, &BreadcrumbView::onListViewClicked);
}

// Sums the translated crumb widths plus one separator and 5 scaled pixels between each pair. For
// example, crumbs of 60, 80 and 40 with a separator of 10 at unit scale give 180 + 2 × 15 = 210.
// All widths are measured with the crumb font.
int BreadcrumbView::listWidth(const QStringList& crumbs) const
{
    const QFontMetrics metrics(BreadcrumbDelegate::crumbFont(font()));
    const int separatorWidth = metrics.horizontalAdvance(separator) + XApplication::scaledX(5);
    int width = 0;
    for (int i = 0; i < crumbs.size(); ++i) {
        width += metrics.horizontalAdvance(translateDisplayName(crumbs.at(i)));
        if (i + 1 < crumbs.size())
            width += separatorWidth;
    }
    return width;
}

void BreadcrumbView::setPath(const QStringList& crumbs)
{
    model_->clear();
    crumbs_ = crumbs;
    // Found folder names are plain text, whatever markup they hold.
    QStringList escaped;
    for (const QString& crumb : crumbs)
        escaped << crumb.toHtmlEscaped();
    // The tooltip always holds the whole escaped path, even when the list shows it shortened.
    setToolTip(crumbs.isEmpty() ? QString() : QStringLiteral("<qt>%1</qt>").arg(escaped.join(separator)));
    if (crumbs.isEmpty())
        return;
    // The room for crumbs is the viewport width less one pixel, 20 scaled pixels and the focus
    // frame margin on both sides.
    const int available = viewport()->width() - 1
                          - (XApplication::scaledX(20) + 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this));
    QStringList shown = crumbs;
    // Shortening starts only at three or more crumbs. Each pass removes the current ellipsis, then
    // puts one in the middle slot, until the path fits or two items remain. For example, a,b,c,d,e
    // becomes a,b,…,d,e, then a,b,…,e, then a,…,e, and finally a,….
    if (listWidth(shown) > available && shown.size() >= 3) {
        do {
            shown.removeOne(ellipsis);
            shown[shown.size() / 2] = ellipsis;
        } while (listWidth(shown) > available && shown.size() > 2);
    }
    // The next resize starts from this shortened list, not from the full path.
    crumbs_ = shown;
    for (int i = 0; i < shown.size(); ++i) {
        auto* item = new QStandardItem(shown.at(i));
        // A crumb whose text equals ellipsis takes the separator kind, so it is drawn and treated
        // as not clickable.
        item->setData(shown.at(i) == ellipsis, KindRole);
        item->setEditable(false);
        model_->appendRow(item);
        if (i + 1 < shown.size()) {
            auto* gap = new QStandardItem(separator);
            gap->setData(true, KindRole);
            gap->setEditable(false);
            model_->appendRow(gap);
        }
    }
}

void BreadcrumbView::onListViewClicked(const QModelIndex& index)
{
    const QString text = index.data(Qt::DisplayRole).toString();
    // The row sent is the model row, which counts separators, so the crumbs sit at rows 0, 2, 4
    // and so on.
    if (text != ellipsis && text != separator)
        emit pathClicked(index.row(), text);
}

void BreadcrumbView::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    // Refits the path to the new width.
    setPath(crumbs_);
}

bool BreadcrumbView::eventFilter(QObject* watched, QEvent* event)
{
    // Only the viewport's events are handled here.
    if (watched != viewport())
        return QListView::eventFilter(watched, event);
    if (event->type() == QEvent::MouseMove) {
        const QModelIndex index = indexAt(static_cast<QMouseEvent*>(event)->pos());
        const bool clickable = index.isValid() && !isSeparatorKind(index);
        viewport()->setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
        // Returning true after setting the cursor stops the move from going any further.
        return true;
    }
    if (event->type() == QEvent::Leave) {
        viewport()->setCursor(Qt::ArrowCursor);
        return true;
    }
    return QListView::eventFilter(watched, event);
}
