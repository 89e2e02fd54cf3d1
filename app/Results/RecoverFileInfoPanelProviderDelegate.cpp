/*
 * Draws and measures one row of the file information panel as wrapped rich text. formatRow turns a
 * row kind and its value into escaped HTML. prepare lays that HTML out in a QTextDocument at a
 * given width. paint, sizeHint and paintedTexts each build that same document, so the drawn text,
 * the row height and the reported text height come from one layout. sizeHint takes its width from
 * the parent view when the delegate's parent is one.
 */
#include "RecoverFileInfoPanelProviderDelegate.h"

#include "XApplication.h"

#include <QAbstractItemView>
#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QScrollBar>
#include <QTextDocument>

#include <cmath>

namespace {

// Every caller goes through here, so the font, margin and wrapping stay the same for drawing and
// measuring. A zero margin makes the document height the text alone. Breaking anywhere lets a long
// path with no spaces still wrap inside the width.
void prepare(QTextDocument& document, const QStyleOptionViewItem& option, const QString& html, int width)
{
    QFont font = option.font;
    font.setPointSizeF(10.5);
    document.setDefaultFont(font);
    document.setDocumentMargin(0);
    QTextOption textOption;
    textOption.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    textOption.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    document.setDefaultTextOption(textOption);
    document.setHtml(html);
    document.setTextWidth(width);
}

} // namespace

QString RecoverFileInfoPanelProviderDelegate::formatRow(int kind, const QString& value)
{
    static const char* const labels[] = {QT_TR_NOOP("Name"), QT_TR_NOOP("Date Modified"), QT_TR_NOOP("Type"),
                                         QT_TR_NOOP("Size"), QT_TR_NOOP("Path")};
    // The state row shows the value alone in the caution colour, with no label above it.
    if (kind == StateRow)
        return QStringLiteral("<font color=\"#B45309\">%1</font>").arg(value.toHtmlEscaped());
    // Kinds outside 0 to 5 give an empty string, which paintedTexts reports as no text. For
    // example, kind 3 with "12 KB" gives a grey "Size", a line break, then "12 KB".
    if (kind < 0 || kind > 4)
        return QString();
    return QStringLiteral("<font color=\"#64748B\">%1</font><br>%2")
        .arg(tr(labels[kind]).toHtmlEscaped(), value.toHtmlEscaped());
}

void RecoverFileInfoPanelProviderDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                                 const QModelIndex& index) const
{
    painter->save();
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    QTextDocument document;
    prepare(document, option, formatRow(index.data(Qt::UserRole + 1).toInt(), index.data().toString()),
            option.rect.width());
    // Moving the origin to the row's top-left lets the clip and the layout work in row-local
    // coordinates starting at 0,0.
    painter->translate(option.rect.topLeft());
    painter->setPen(QColor(QStringLiteral("#0F172A")));
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, QColor(QStringLiteral("#0F172A")));
    context.clip = QRectF(0, 0, option.rect.width(), option.rect.height());
    painter->setClipRect(context.clip);
    document.documentLayout()->draw(painter, context);
    painter->restore();
}

QSize RecoverFileInfoPanelProviderDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    int width = option.rect.width();
    // With a view 400 wide and a visible scroll bar 12 wide, the width is 400 - 12 + scaledX(5).
    if (const auto* view = qobject_cast<const QAbstractItemView*>(parent())) {
        width = view->width();
        if (view->verticalScrollBar()->isVisible())
            width = width - view->verticalScrollBar()->width() + XApplication::scaledX(5);
    }
    QTextDocument document;
    prepare(document, option, formatRow(index.data(Qt::UserRole + 1).toInt(), index.data().toString()), width);
    // The row is the text height plus 16 scaled pixels of padding.
    return QSize(width, int(document.size().height()) + XApplication::scaledY(16));
}

QVector<PaintedText> RecoverFileInfoPanelProviderDelegate::paintedTexts(const QStyleOptionViewItem& option,
                                                                        const QModelIndex& index) const
{
    const QString html = formatRow(index.data(Qt::UserRole + 1).toInt(), index.data().toString());
    // An unknown kind draws nothing, so there is no text to report.
    if (html.isEmpty())
        return {};
    QTextDocument document;
    prepare(document, option, html, option.rect.width());
    // Rounding up keeps a fractional height such as 33.4 from reporting 33, less than the drawn
    // text. The plain value is given with the height it needs and the row's own height.
    return {{index.data().toString(), int(std::ceil(document.size().height())), option.rect.height()}};
}
