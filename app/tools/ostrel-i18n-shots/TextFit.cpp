/*
 * Finds texts that a widget tree shows only in part, measuring each text's width or height in
 * pixels against the room its widget gives it and recording one Misfit per shortfall. findMisfits
 * walks the visible widgets under a root and hands each to check, which picks measurers by widget
 * kind: labels, buttons, tab bars, header sections, item-view items, and widgets or delegates that
 * report their own painted texts. Every measurer appends to one shared vector, so results come out
 * in walk order. Texts with a tool tip, and tabs or sections that elide, are skipped as shortened
 * on purpose.
 */
#include "TextFit.h"

#include "PaintedTexts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace {

// Names a widget for the report as its class, then "#objectName" when one is set, prefixed with
// the class of its nearest window ancestor: a QPushButton named ok inside a QDialog gives "QDialog
// > QPushButton#ok". The search starts at the parent, so a window gets no prefix.
QString describe(const QWidget* widget)
{
    QString name = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty())
        name += QLatin1Char('#') + widget->objectName();
    for (const QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (up->isWindow()) {
            name = QString::fromLatin1(up->metaObject()->className()) + QLatin1String(" > ") + name;
            break;
        }
    }
    return name;
}

// The width of a text as a label lays it out: rich text through a document
// (its own bold and sizes count), plain text line by line.
int textWidth(const QString& text, const QFont& font, bool rich)
{
    // Plain text may hold line breaks, and each line is laid out on its own, so the width is that
    // of the widest line.
    if (!rich) {
        const QFontMetrics metrics(font);
        int widest = 0;
        for (const QString& line : text.split(QLatin1Char('\n')))
            widest = std::max(widest, metrics.horizontalAdvance(line));
        return widest;
    }
    QTextDocument document;
    // Margin zero keeps the document's default margin out of the text width. The ceil below rounds
    // a fractional ideal width up, so a text short by less than a pixel still counts.
    document.setDocumentMargin(0);
    document.setDefaultFont(font);
    document.setHtml(text);
    return int(std::ceil(document.idealWidth()));
}

bool isRich(const QLabel* label)
{
    // Under AutoText the choice follows Qt's guess from the text itself.
    return label->textFormat() == Qt::RichText ||
           (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
}

QString withoutAccelerator(QString text)
{
    // A literal "&&" is parked as character 0x1 while single ampersands are removed, then restored
    // as one "&": "Save && &Quit" becomes "Save & Quit", the text as drawn without mnemonic marks.
    text.replace(QLatin1String("&&"), QString(QChar(0x1)));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(0x1), QLatin1Char('&'));
    return text;
}

void checkLabel(const QLabel* label, QVector<Misfit>& out)
{
    // Empty labels are skipped, and so are labels with a tool tip, which are taken to show their
    // whole text there.
    if (label->text().trimmed().isEmpty() || !label->toolTip().isEmpty())
        return;
    // Negative indents are clamped to 0, so the indent can only take room away.
    const int margins = 2 * label->margin() + std::max(label->indent(), 0);
    const int available = label->contentsRect().width() - margins;
    if (label->wordWrap()) {
        // Wrapped text may take lines, not more height than the label has.
        const int needed = label->heightForWidth(label->width());
        // One pixel of slack absorbs rounding: a 40-pixel-high label is reported only once its
        // text needs 42.
        if (needed > label->height() + 1)
            out.append({describe(label) + QStringLiteral(" (height at width %1)").arg(label->width()), label->text(),
                        needed, label->height()});
        return;
    }
    const int needed = textWidth(label->text(), label->font(), isRich(label));
    if (needed > available)
        out.append({describe(label), label->text(), needed, available});
}

void checkButton(const QAbstractButton* button, QVector<Misfit>& out)
{
    if (button->text().trimmed().isEmpty() || !button->toolTip().isEmpty())
        return;
    // The text is measured without accelerator marks, but the report carries the button's own
    // text.
    const QString text = withoutAccelerator(button->text());
    int needed = QFontMetrics(button->font()).horizontalAdvance(text);
    // A button that paints itself says where its text goes.
    const QVariant area = button->property("textArea");
    // A button with a valid textArea is judged only against that rectangle; the icon, indicator
    // and style room below are not added.
    if (area.canConvert<QRect>() && area.toRect().isValid()) {
        if (needed > area.toRect().width())
            out.append({describe(button), button->text(), needed, area.toRect().width()});
        return;
    }
    // The icon's width plus a 4-pixel gap joins the text's need.
    if (!button->icon().isNull())
        needed += button->iconSize().width() + 4;
    // Check boxes and radio buttons draw an indicator and a spacing ahead of the text within the
    // same width.
    if (qobject_cast<const QCheckBox*>(button) || qobject_cast<const QRadioButton*>(button)) {
        const QStyle* style = button->style();
        needed += style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, button) +
                  style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, button);
    }
    // Room is the smaller of the contents rectangle and, for push buttons, the style's contents
    // area, so either limit can cause a report.
    int available = button->contentsRect().width();
    if (const auto* push = qobject_cast<const QPushButton*>(button)) {
        // Within the style's frame and a style sheet's border and padding.
        QStyleOptionButton option;
        option.initFrom(push);
        option.text = push->text();
        option.icon = push->icon();
        option.iconSize = push->iconSize();
        if (push->isFlat())
            option.features |= QStyleOptionButton::Flat;
        available = std::min(available,
                             push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push).width());
    }
    if (needed > available)
        out.append({describe(button), button->text(), needed, available});
}

void checkTabs(const QTabBar* bar, QVector<Misfit>& out)
{
    // An eliding bar shortens tab texts by design, so none of its tabs are measured.
    if (bar->elideMode() != Qt::ElideNone)
        return;
    const QFontMetrics metrics(bar->font());
    for (int tab = 0; tab < bar->count(); ++tab) {
        if (!bar->tabToolTip(tab).isEmpty())
            continue;
        const int needed = metrics.horizontalAdvance(withoutAccelerator(bar->tabText(tab)));
        const int available = bar->tabRect(tab).width();
        if (needed > available)
            out.append({describe(bar), bar->tabText(tab), needed, available});
    }
}

void checkHeader(const QHeaderView* header, QVector<Misfit>& out)
{
    // Without a model there are no section texts, and an eliding header shortens them by design.
    if (!header->model() || header->textElideMode() != Qt::ElideNone)
        return;
    const QFontMetrics metrics(header->font());
    for (int section = 0; section < header->count(); ++section) {
        if (header->isSectionHidden(section))
            continue;
        const QString text = header->model()->headerData(section, header->orientation()).toString();
        if (text.isEmpty())
            continue;
        const int needed = metrics.horizontalAdvance(text);
        // The full section extent along the header, with nothing taken off for padding or a sort
        // indicator.
        const int available = header->sectionSize(section);
        if (needed > available)
            out.append({describe(header), text, needed, available});
    }
}

// Texts a delegate paints: each visible item's, as its delegate lays them out.
void checkPaintedTexts(const QAbstractItemView* view, QVector<Misfit>& out)
{
    // checkItemTexts leaves delegates of this kind to this function.
    const auto* source = dynamic_cast<const PaintedTextSource*>(view->itemDelegate());
    const QAbstractItemModel* model = view->model();
    if (!source || !model)
        return;
    const QRect visible = view->viewport()->rect();
    // Only rows in column 0 directly under the root index are visited; a row whose rectangle
    // misses the viewport is not on screen and is skipped.
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
        const QModelIndex index = model->index(row, 0, view->rootIndex());
        QStyleOptionViewItem option;
        // The option mirrors what the view passes when painting, so the delegate measures the item
        // as it lays it out on screen.
        option.initFrom(view->viewport());
        option.font = view->font();
        option.widget = view;
        option.rect = view->visualRect(index);
        if (!option.rect.intersects(visible))
            continue;
        for (const PaintedText& painted : source->paintedTexts(option, index)) {
            if (painted.needed > painted.available)
                out.append({describe(view) + QStringLiteral(" (painted, row %1)").arg(row), painted.text,
                            painted.needed, painted.available});
        }
    }
}

// Texts the style's item delegate paints: each visible item's in the text
// area the style gives it. An item with a tool tip in a view that elides is
// cut on purpose in width (the tool tip shows it whole), never in height.
void checkItemTexts(const QAbstractItemView* view, QVector<Misfit>& out)
{
    const QAbstractItemModel* model = view->model();
    const QAbstractItemDelegate* delegate = view->itemDelegate();
    // Other delegates are skipped, as are those reporting their own texts, which checkPaintedTexts
    // has already measured.
    if (!model || !qobject_cast<const QStyledItemDelegate*>(delegate) || dynamic_cast<const PaintedTextSource*>(delegate))
        return;
    const QRect visible = view->viewport()->rect();
    const QStyle* style = view->style();
    // The room Qt's item delegate keeps either side of the text.
    const int margin = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
        const QModelIndex index = model->index(row, 0, view->rootIndex());
        const QString text = index.data(Qt::DisplayRole).toString();
        QStyleOptionViewItem option;
        option.initFrom(view->viewport());
        option.font = view->font();
        option.widget = view;
        option.rect = view->visualRect(index);
        option.text = text;
        // The text and HasDisplay are set so the style computes the text area for an item that
        // shows this text.
        option.features |= QStyleOptionViewItem::HasDisplay;
        if (text.isEmpty() || !option.rect.intersects(visible))
            continue;
        const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &option, view);
        const QFontMetrics metrics(view->font());
        const QString name = describe(view) + QStringLiteral(" (item, row %1)").arg(row);
        // Height is checked for every item, tool tip or not, because eliding only shortens width.
        if (metrics.height() > area.height())
            out.append({name + QStringLiteral(" (height)"), text, metrics.height(), area.height()});
        const bool elidedOnPurpose =
            view->textElideMode() != Qt::ElideNone && !index.data(Qt::ToolTipRole).toString().isEmpty();
        const int needed = metrics.horizontalAdvance(text);
        // For example, text 120 pixels wide in a 124-pixel area with margin 6 has 118 and is
        // reported.
        if (!elidedOnPurpose && needed > area.width() - margin)
            out.append({name, text, needed, area.width() - margin});
    }
}

// Texts a widget paints itself, at its present size.
void checkWidgetTexts(const QWidget* widget, QVector<Misfit>& out)
{
    // The widget itself reports each text's need and room; this function only compares them.
    const auto* source = dynamic_cast<const PaintedWidgetTexts*>(widget);
    if (!source)
        return;
    for (const PaintedText& painted : source->paintedTexts()) {
        if (painted.needed > painted.available)
            out.append({describe(widget) + QStringLiteral(" (painted)"), painted.text, painted.needed,
                        painted.available});
    }
}

void check(QWidget* widget, QVector<Misfit>& out)
{
    // Runs for every widget, so a label or view that also reports painted texts is measured both
    // ways.
    checkWidgetTexts(widget, out);
    // A QHeaderView is also a QAbstractItemView, so a header goes through these checks as well as
    // checkHeader below.
    if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
        checkPaintedTexts(view, out);
        checkItemTexts(view, out);
    }
    // The else-if chain gives a widget at most one of these four measurers.
    if (auto* label = qobject_cast<QLabel*>(widget))
        checkLabel(label, out);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        checkButton(button, out);
    else if (auto* bar = qobject_cast<QTabBar*>(widget))
        checkTabs(bar, out);
    else if (auto* header = qobject_cast<QHeaderView*>(widget))
        checkHeader(header, out);
}

} // namespace

QVector<Misfit> findMisfits(QWidget* root)
{
    QVector<Misfit> out;
    // When the root is hidden, none of its descendants are checked either.
    if (!root->isVisible())
        return out;
    check(root, out);
    // findChildren returns all descendants, not only direct children. isVisible holds only when
    // every ancestor is shown too, and zero-width widgets are skipped; the root is checked
    // whatever its width.
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (widget->isVisible() && widget->width() > 0)
            check(widget, out);
    }
    return out;
}
