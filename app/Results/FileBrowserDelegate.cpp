/*
 * Paints each file of a list view either as a row (list mode) or as a picture cell (icon grid),
 * and works out the hit areas and tool tips that match the painting. paint picks the row or cell
 * path from the parent view's mode. Both paths read everything through the model's roles. The
 * file-scope helpers share one geometry (scaled column widths, the name box, the state pill) so
 * that paintRow, paintedTexts, editorEvent and helpEvent measure the same rectangles. Names in the
 * search list go through a rich-text document that layoutRichName cuts; other names are elided as
 * plain text.
 */
#include "FileBrowserDelegate.h"

#include "XApplication.h"
#include "FileBrowserModel.h"
#include "FileDataStateText.h"
#include "FileTypeIconProvider.h"

#include <QAbstractItemView>
#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolTip>

#include <algorithm>

namespace {

// Design widths of the right-hand columns, in unscaled pixels; every use goes through sx so they
// follow the application's scale.
constexpr int dateWidth = 143;
constexpr int typeWidth = 113;
constexpr int sizeWidth = 91;
constexpr int linkWidth = 91;

int sx(double v) { return XApplication::scaledX(v); }
int sy(double v) { return XApplication::scaledY(v); }

QFont textFont(const QStyleOptionViewItem& option)
{
    // Rows and cells always paint text at 10.5 points whatever the option's size, and
    // dateColumnWidth measures with the same size.
    QFont font = option.font;
    font.setPointSizeF(10.5);
    return font;
}

bool isSearchList(const QModelIndex& index)
{
    // Everywhere in this file, a row whose model reports view display mode 4 is treated as the
    // search list: rich names and a link column.
    return index.data(FileBrowserModel::ViewDisplayModeRole).toInt() == 4;
}

int nameColumnWidth(const QStyleOptionViewItem& option, bool search)
{
    // What is left of the row after the fixed date, type and size columns, and the link column in
    // the search list; the name column takes that rest.
    return option.rect.width() - FileBrowserDelegate::dateColumnWidth(option.font) - sx(typeWidth) - sx(sizeWidth) -
           (search ? sx(linkWidth) : 0);
}

// The gap a cell keeps before the next column.
constexpr int cellGap = 5;

const FileTypeIconProvider& icons()
{
    // One shared provider, built on first use and kept for the life of the program.
    static const FileTypeIconProvider provider;
    return provider;
}

// Plain names are shown as text; the tool tip wraps the escaped name so Qt
// never guesses markup from a found name.
QString toolTipText(const QString& name, bool search)
{
    // A search-list name goes to the tool tip unchanged, because the same string is also fed to
    // setHtml as markup when painted.
    return search ? name : QStringLiteral("<qt>%1</qt>").arg(name.toHtmlEscaped());
}

const QColor stateInk("#B45309");
const QColor stateFill("#FEF3C7");

QFont stateFont(const QFont& font)
{
    QFont small = font;
    // The pill's text is one and a half points smaller than the 10.5-point row text.
    small.setPointSizeF(9);
    return small;
}

// The pill of a state: one line, or two where the name column is narrow;
// it never takes more than two thirds of the column, so the name keeps room.
// Its lines break only after a space or a colon: a word is never cut, in
// Japanese or Chinese either, where a line may otherwise break anywhere.
struct StateMark {
    QStringList lines;
    QSize size;
    // What the text needs and has: width of its widest line, height of its lines.
    int neededWidth;
    int availableWidth;
    int neededHeight;
    int availableHeight;
};

QStringList stateLines(const QFontMetrics& metrics, const QString& text, int widest)
{
    // Text that fits in one line is never split.
    if (metrics.horizontalAdvance(text) <= widest)
        return {text};
    QStringList best{text};
    int bestWidth = metrics.horizontalAdvance(text);
    // The loop stops before the last character, so a break never leaves an empty second line. It
    // checks each space, colon and full-width colon.
    for (int i = 0; i + 1 < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char(' ') && c != QLatin1Char(':') && c != QChar(0xFF1A))
            continue;
        // Both halves are trimmed, so the break character's own space does not count toward either
        // width.
        const QStringList lines{text.left(i + 1).trimmed(), text.mid(i + 1).trimmed()};
        const int width = std::max(metrics.horizontalAdvance(lines[0]), metrics.horizontalAdvance(lines[1]));
        // The split whose wider half is narrowest wins; on a tie the earlier split stays because
        // the test is strict. If there is no break character, or no split is narrower than the
        // whole text, the text stays on one line even when it is wider than widest.
        if (width < bestWidth) {
            best = lines;
            bestWidth = width;
        }
    }
    return best;
}

StateMark stateMark(const QFontMetrics& metrics, const QString& text, const QRect& nameBox)
{
    const int pad = sx(6);
    // Example: a 300 px name box with 6 px padding allows 300*2/3 - 12 = 188 px of text. The max
    // keeps the limit at 1 or more for very narrow boxes.
    const int widest = std::max(nameBox.width() * 2 / 3 - 2 * pad, 1);
    const QStringList lines = stateLines(metrics, text, widest);
    int width = 0;
    for (const QString& line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    // Two lines take the row's height, less a little above and below.
    const int height = int(lines.size()) * metrics.height() + (lines.size() == 1 ? sy(4) : sy(2));
    // The fields fill in declaration order: lines, pill size, the widest line's width against the
    // limit, then the text height against the row's height less 4 px.
    return {lines, QSize(width + 2 * pad, height), width, widest, height, nameBox.height() - sy(4)};
}

// The row's name box: between the type icon and the date column.
QRect rowNameBox(const QStyleOptionViewItem& option, bool search)
{
    const QRect r = option.rect;
    // The icon's right edge: an 11 px inset, the 14 px check box, a 6 px gap, then the 30 px icon.
    // At scale 1 this is left + 60, so the box starts at left + 66, the same left edge nameArea
    // uses.
    const int iconRight = r.left() + sx(11) + sx(14) + sx(6) + sx(30) - 1;
    // The box ends 10 px before the name column's end, which keeps a gap before the date column.
    return QRect(iconRight + 1 + sx(5), r.top(), r.left() + nameColumnWidth(option, search) - sx(10) - iconRight - sx(5),
                 r.height());
}

// A file that is not whole carries its state on its row: a pill at the end of
// the name column. Returns the width it took (0 for a whole file).
int paintStateMark(QPainter* painter, const QRect& nameBox, const QModelIndex& index, const QFont& font)
{
    // An empty state text means the file is whole, and then nothing is painted.
    const QString text = FileDataStateText::of(quint32(index.data(FileBrowserModel::DataStateRole).toInt()));
    if (text.isEmpty())
        return 0;
    painter->save();
    painter->setFont(stateFont(font));
    // The painter's metrics: the device's resolution decides the text's width.
    const QFontMetrics metrics = painter->fontMetrics();
    const StateMark mark = stateMark(metrics, text, nameBox);
    const QSize size = mark.size;
    // The pill is flush with the name box's right edge and centred vertically in the row.
    const QRect pill(nameBox.right() - size.width(), nameBox.center().y() - size.height() / 2, size.width(),
                     size.height());
    // The corner radius is capped at half a one-line pill's height. A two-line pill therefore
    // keeps the same corner rounding as a one-line pill and does not become a stadium.
    const qreal radius = std::min(size.height(), metrics.height() + sy(4)) / 2.0;
    painter->setPen(Qt::NoPen);
    painter->setBrush(stateFill);
    painter->drawRoundedRect(pill, radius, radius);
    painter->setPen(stateInk);
    painter->drawText(pill, Qt::AlignCenter, mark.lines.join(QLatin1Char('\n')));
    painter->restore();
    // The extra 6 px is the gap left between the name and the pill; paintRow takes the whole value
    // off the name box.
    return size.width() + sx(6);
}

// In the icon grid the mark is a badge on the picture's top left corner.
void paintStateBadge(QPainter* painter, const QRect& picture, const QModelIndex& index)
{
    if (FileDataStateText::of(quint32(index.data(FileBrowserModel::DataStateRole).toInt())).isEmpty())
        return;
    const int side = sx(18);
    // An 18 px disc placed 6 px in from the picture's top left corner, painted with the state
    // colour and a white "!".
    const QRect badge(picture.left() + sx(6), picture.top() + sy(6), side, side);
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(stateInk);
    painter->drawEllipse(badge);
    QFont font = painter->font();
    font.setBold(true);
    font.setPointSizeF(9);
    painter->setFont(font);
    painter->setPen(Qt::white);
    painter->drawText(badge, Qt::AlignCenter, QStringLiteral("!"));
    painter->restore();
}

} // namespace

int FileBrowserDelegate::dateColumnWidth(const QFont& base)
{
    QFont font = base;
    font.setPointSizeF(10.5);
    // The widest date the list shows, as TimeText writes it.
    const int needed = QFontMetrics(font).horizontalAdvance(QStringLiteral("0000-00-00 00:00:00")) + sx(2 * cellGap);
    // And its header's title as the header paints it, 12 pixels in from either
    // side: "Date de modification" is wider than a date.
    const int title = QFontMetrics(font).horizontalAdvance(QCoreApplication::translate("FileBrowserModel", "Date Modified"))
                      + sx(2 * 12);
    // The widest of the three measures wins, so the column never shrinks below its design width.
    return std::max({sx(dateWidth), needed, title});
}

QVector<PaintedText> FileBrowserDelegate::paintedTexts(const QStyleOptionViewItem& option,
                                                       const QModelIndex& index) const
{
    const QString text = FileDataStateText::of(quint32(index.data(FileBrowserModel::DataStateRole).toInt()));
    // In icon mode the state is only a badge with no text, and whole files have no pill, so in
    // both cases there is nothing to report.
    if (iconMode() || text.isEmpty())
        return {};
    // This measures with font metrics built from the font, while paintStateMark measures with the
    // painter's metrics.
    const QFontMetrics metrics(stateFont(textFont(option)));
    // The same name box and stateMark that paintRow uses, so the lines reported here match the
    // lines painted.
    const StateMark mark = stateMark(metrics, text, rowNameBox(option, isSearchList(index)));
    // Each line as painted, then the lines' height.
    QVector<PaintedText> texts;
    for (const QString& line : mark.lines)
        texts.append({line, metrics.horizontalAdvance(line), mark.availableWidth});
    // The last entry carries the whole state text, with the needed and available heights in place
    // of widths.
    texts.append({text, mark.neededHeight, mark.availableHeight});
    return texts;
}

bool FileBrowserDelegate::iconMode() const
{
    const auto* view = qobject_cast<const QListView*>(parent());
    // False when the parent is not a QListView, so such a parent gets the list-mode paths.
    return view && view->viewMode() == QListView::IconMode;
}

bool FileBrowserDelegate::layoutRichName(QTextDocument& document, const QString& html, const QFont& font, int width,
                                         Qt::Alignment alignment, int hitFromRight)
{
    document.setDefaultFont(font);
    document.setDocumentMargin(0);
    QTextOption textOption(alignment);
    // No wrapping keeps the name on one line, so idealWidth is the width of the whole name.
    textOption.setWrapMode(QTextOption::NoWrap);
    document.setDefaultTextOption(textOption);
    document.setHtml(html);
    document.setTextWidth(width);
    const QFontMetrics metrics(font);
    // The hit point sits far enough left that "..." still fits before the right edge minus
    // hitFromRight. For example, with width 200, hitFromRight 5 and "..." 12 px wide, x is 183,
    // half a line down.
    const QPointF hit(width - hitFromRight - metrics.horizontalAdvance(QStringLiteral("...")), metrics.height() / 2.0);
    // A name that fits is left untouched and reported as not cut.
    if (document.idealWidth() <= width)
        return false;
    const int position = document.documentLayout()->hitTest(hit, Qt::ExactHit);
    // When no character lies exactly under the hit point, the document stays uncut and false is
    // returned.
    if (position < 0)
        return false;
    QTextCursor cursor(&document);
    cursor.setPosition(position);
    // Everything from the hit character to the end is replaced by "..." in that block's character
    // format, so the dots keep the name's style.
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.insertText(QStringLiteral("..."), cursor.block().charFormat());
    return true;
}

QRect FileBrowserDelegate::checkBoxArea(const QStyleOptionViewItem& option, bool icon) const
{
    const int side = sx(14);
    if (icon) {
        const QRect picture = option.rect.adjusted(0, 0, 0, -sy(26));
        // In the grid, the picture excludes the 26 px label strip. At scale 1 the box sits 16 px
        // in from the picture's right and 22 px above its bottom, which is where paintCell draws
        // it.
        return QRect(picture.right() - sx(16), picture.bottom() - sy(22), side, sy(14));
    }
    return QRect(option.rect.left() + sx(12), option.rect.center().y() - sy(14) / 2, side, sy(14));
}

QRect FileBrowserDelegate::nameArea(const QStyleOptionViewItem& option, bool icon, bool search) const
{
    if (icon) {
        const QRect picture = option.rect.adjusted(0, 0, 0, -sy(26));
        // The label strip just under the picture, as wide as the picture.
        return QRect(picture.left(), picture.bottom() + sy(4), picture.width(), sy(26));
    }
    const int n = nameColumnWidth(option, search);
    // In list mode the name area runs from 66 px in to the end of the name column.
    return QRect(option.rect.left() + sx(66), option.rect.top(), n - sx(66), option.rect.height());
}

QRect FileBrowserDelegate::viewLinkArea(const QStyleOptionViewItem& option) const
{
    const QFontMetrics metrics(option.font);
    // At least 22 px tall, centred in the row. The width is that of the translated link text in
    // the option's font.
    const int h = qMax(metrics.height(), 22);
    return QRect(option.rect.right() - sx(linkWidth), option.rect.top() + (option.rect.height() - h) / 2,
                 metrics.horizontalAdvance(tr("View>")), h);
}

void FileBrowserDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Nothing is drawn unless the parent is a QListView and the index is valid. save and restore
    // keep the render hints from leaking to the view.
    if (!qobject_cast<const QListView*>(parent()) || !index.isValid())
        return;
    painter->save();
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    if (iconMode())
        paintCell(painter, option, index);
    else
        paintRow(painter, option, index);
    painter->restore();
}

void FileBrowserDelegate::paintRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QRect r = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    // Selection wins over hover; otherwise the background is white. A thin line along the bottom
    // edge separates rows.
    painter->fillRect(r, selected ? QColor("#DBEAFE")
                                  : (option.state & QStyle::State_MouseOver) ? QColor("#F8FAFC") : QColor(Qt::white));
    painter->setPen(QColor("#F1F5F9"));
    painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    const bool search = isSearchList(index);
    const int n = nameColumnWidth(option, search);
    const QFont font = textFont(option);
    painter->setFont(font);
    painter->setPen(selected ? QColor("#1C4980") : QColor("#171717"));

    const QRect box = checkBoxArea(option, false);
    // The check box's pixmap is taken at checkBoxArea's size, and the icon follows it after a 6 px
    // gap.
    painter->drawPixmap(QRect(r.left() + sx(11), box.top(), box.width(), box.height()),
                        FileTypeIconProvider::checkBoxPixmap(
                            quint8(index.data(FileBrowserModel::CheckStateRole).toInt()), box.size()));
    const QSize iconSize(sx(30), sy(30));
    const QRect iconRect(r.left() + sx(11) + box.width() + sx(6), r.center().y() - iconSize.height() / 2,
                         iconSize.width(), iconSize.height());
    painter->drawPixmap(iconRect, icons().scaledIcon(quint8(index.data(FileBrowserModel::TypeCodeRole).toInt()),
                                                     iconSize));
    QRect nameBox = rowNameBox(option, search);
    // The pill is painted first, and the name box loses its width plus a gap so the name never
    // runs under it.
    nameBox.setRight(nameBox.right() - paintStateMark(painter, nameBox, index, font));
    const QString name = index.data(Qt::DisplayRole).toString();
    if (!search) {
        // Cut in the middle: names of one series ("DSC01931.JPG", "DSC01932.JPG") keep their ends apart.
        painter->drawText(nameBox, Qt::AlignLeft | Qt::AlignVCenter,
                          painter->fontMetrics().elidedText(name, Qt::ElideMiddle, nameBox.width()));
    } else {
        QTextDocument document;
        // The 5 px hitFromRight keeps the "..." clear of the next column.
        layoutRichName(document, name, font, nameBox.width(), Qt::AlignLeft | Qt::AlignVCenter, sx(5));
        painter->save();
        // The document is centred vertically by its own height and clipped to the name box.
        painter->translate(nameBox.left(), nameBox.top() + (nameBox.height() - document.size().height()) / 2);
        const QRectF clip(0, 0, nameBox.width(), nameBox.height());
        painter->setClipRect(clip);
        QAbstractTextDocumentLayout::PaintContext context;
        // The rich text takes the pen's colour, so a selected row's name follows the selected ink.
        context.palette.setColor(QPalette::Text, painter->pen().color());
        document.documentLayout()->draw(painter, context);
        painter->restore();
    }
    // Each column starts one pixel left of the previous one's end, so neighbouring cells share a
    // pixel column.
    int x = r.left() + n - 1;
    auto column = [&](int width, const QString& text, int inset) {
        const QRect cell(x, r.top(), width, r.height());
        painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter,
                          painter->fontMetrics().elidedText(text, Qt::ElideRight, width - inset));
        x += width - 1;
    };
    column(dateColumnWidth(option.font), index.data(FileBrowserModel::DateTextRole).toString(), sx(cellGap));
    column(sx(typeWidth), index.data(FileBrowserModel::TypeNameRole).toString(), sx(cellGap));
    column(sx(sizeWidth), index.data(FileBrowserModel::SizeTextRole).toString(), sx(cellGap));
    // Only the search list has the link column, drawn underlined after the size column.
    if (search) {
        QFont underlined = font;
        underlined.setUnderline(true);
        painter->setFont(underlined);
        painter->setPen(QColor(37, 99, 235));
        const QRect cell(x, r.top(), sx(linkWidth), r.height());
        painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(underlined).elidedText(tr("View>"), Qt::ElideRight, cell.width()));
        painter->setBrush(Qt::NoBrush);
    }
}

void FileBrowserDelegate::paintCell(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    // t is the picture area: the cell without its 26 px label strip.
    const QRect t = option.rect.adjusted(0, 0, 0, -sy(26));
    const int radius = sx(8);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor("#EBF5FF"));
    painter->drawRoundedRect(t, radius, radius);
    QPixmap picture = index.data(FileBrowserModel::ThumbnailRole).value<QPixmap>();
    if (picture.isNull())
        picture = icons().scaledIcon(quint8(index.data(FileBrowserModel::TypeCodeRole).toInt()), QSize(sx(52), sy(52)));
    painter->save();
    // An oversized picture is scaled down keeping its aspect ratio and clipped to the rounded
    // picture area. A smaller one is drawn at its own size, centred.
    if (picture.width() > t.width() || picture.height() > t.height()) {
        QPainterPath clip;
        clip.addRoundedRect(t, radius, radius);
        painter->setClipPath(clip);
        picture = picture.scaled(QSize(qMin(picture.width(), t.width()), qMin(picture.height(), t.height())),
                                 Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    painter->drawPixmap(t.center().x() - picture.width() / 2 + 1, t.center().y() - picture.height() / 2 + 1, picture);
    painter->restore();
    // The badge is painted after the picture so the picture never hides it.
    paintStateBadge(painter, t, index);

    const QRect nameBox = nameArea(option, true, false);
    const QFont font = textFont(option);
    painter->setFont(font);
    painter->setPen(QColor("#0F172A"));
    const QString name = index.data(Qt::DisplayRole).toString();
    if (!isSearchList(index)) {
        painter->drawText(nameBox, Qt::AlignHCenter | Qt::AlignVCenter,
                          painter->fontMetrics().elidedText(name, Qt::ElideMiddle, nameBox.width()));
    } else {
        QTextDocument document;
        // Grid labels are centred and cut with no right margin, matching helpEvent's test for the
        // grid.
        layoutRichName(document, name, font, nameBox.width(), Qt::AlignHCenter | Qt::AlignVCenter, 0);
        painter->save();
        painter->translate(nameBox.left(), nameBox.top() + (nameBox.height() - document.size().height()) / 2);
        painter->setClipRect(QRectF(0, 0, nameBox.width(), nameBox.height()));
        document.documentLayout()->draw(painter, QAbstractTextDocumentLayout::PaintContext());
        painter->restore();
    }
    // Selection and hover both get the same outline, inset one pixel so its stroke stays inside
    // the picture.
    if (option.state & (QStyle::State_Selected | QStyle::State_MouseOver)) {
        painter->setPen(QPen(QColor("#2563EB"), 1.2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(t.adjusted(1, 1, -1, -1), radius, radius);
    }
    const QSize box(sx(14), sy(14));
    // The check box is drawn last, over the picture and its outline.
    painter->drawPixmap(t.right() - 2 - box.width(), t.bottom() - 8 - box.height(),
                        FileTypeIconProvider::checkBoxPixmap(
                            quint8(index.data(FileBrowserModel::CheckStateRole).toInt()), box));
}

QSize FileBrowserDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    const auto* view = qobject_cast<const QListView*>(parent());
    // List mode rows are 48 px tall and span the view. Any other parent or mode gets a fixed grid
    // cell.
    if (view && view->viewMode() == QListView::ListMode)
        return QSize(option.rect.width(), sy(48));
    return QSize(sx(136), sy(133));
}

bool FileBrowserDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                      const QModelIndex& index)
{
    // Only presses and double-click presses are handled here; every other event goes to the base
    // delegate.
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
        return QAbstractItemDelegate::editorEvent(event, model, option, index);
    auto* mouse = static_cast<QMouseEvent*>(event);
    // Presses with any button other than the left one are reported as handled and emit nothing.
    if (mouse->button() != Qt::LeftButton)
        return true;
    const bool icon = iconMode();
    // The order decides what one press means: the view link (list-mode search rows only), then the
    // check box, then a double click, then a plain click. A double click's second press over the
    // check box therefore toggles it again instead of opening the file.
    if (!icon && isSearchList(index) && viewLinkArea(option).contains(mouse->pos())) {
        emit viewActionTriggered(index);
        return true;
    }
    if (checkBoxArea(option, icon).contains(mouse->pos())) {
        emit itemCheckStateToggled(index);
        return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        emit itemDoubleClicked(index);
        return true;
    }
    emit itemClicked(index);
    // A plain click emits itemClicked and also goes through the base handler, whose result is
    // returned.
    return QAbstractItemDelegate::editorEvent(event, model, option, index);
}

bool FileBrowserDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                    const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip)
        return QAbstractItemDelegate::helpEvent(event, view, option, index);
    const auto* list = qobject_cast<const QListView*>(view);
    const bool icon = list && list->viewMode() == QListView::IconMode;
    const bool search = isSearchList(index);
    const QRect area = nameArea(option, icon, search);
    // Outside the name, the only tool tip is the state text in icon mode, when the pointer is
    // still inside the cell; otherwise any shown tip is hidden. The event counts as handled either
    // way.
    if (!area.contains(event->pos())) {
        // The picture's badge says which state it marks.
        const QString state = FileDataStateText::of(quint32(index.data(FileBrowserModel::DataStateRole).toInt()));
        if (icon && !state.isEmpty() && option.rect.contains(event->pos()))
            QToolTip::showText(event->globalPos(), state, view);
        else
            QToolTip::hideText();
        return true;
    }
    const QString name = index.data(Qt::DisplayRole).toString();
    const QFont font = textFont(option);
    bool cut;
    if (search) {
        QTextDocument document;
        // The cut test repeats the painting: the same font, width, alignment and right margin as
        // paintRow or paintCell. A tip shows only when the name really was cut.
        cut = layoutRichName(document, name, font, area.width(),
                             icon ? Qt::AlignHCenter | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter,
                             icon ? 0 : sx(5));
    } else {
        // Plain names are tested by their full width against the area, without the elision
        // painting applies.
        cut = QFontMetrics(font).horizontalAdvance(name) > area.width();
    }
    if (cut)
        QToolTip::showText(event->globalPos(), toolTipText(name, search), view);
    else
        QToolTip::hideText();
    return true;
}
