/*
 * Free helpers that give the results page's dialogs a common look: two button colour schemes, a
 * centred text label, a content column topped by a picture, and a routine that grows wrapped
 * labels and their dialog to fit the current width. Each widget or layout they create is a child
 * of the parent passed in and is returned for the caller to fill or extend.
 */
#include "ResultsDialogStyle.h"

#include "XApplication.h"
#include "XImageBox.h"
#include "XLabel.h"
#include "XPushButton.h"

#include <QColor>
#include <QLabel>
#include <QLayout>
#include <QVBoxLayout>

// Each list sets four colours in the order XPushButton takes them. The corner radius is 14 percent
// of the given height, e.g. 0.14 × 40 = 5.6.
void applyLightButtonStyle(XPushButton* button, double height)
{
    button->setBackgroundColors({QColor("#FFFFFF"), QColor("#EFF6FF"), QColor("#DBEBFF"), QColor("#FFFFFF")});
    button->setTextColors({QColor("#2563EB"), QColor("#2563EB"), QColor("#2563EB"), QColor("#B6B6B6")});
    button->setBorderColors({QColor("#2563EB"), QColor("#2563EB"), QColor("#2563EB"), QColor("#D7D7D7")});
    button->setBorderWidth(2);
    button->setRadius(0.14 * height);
}

// Same border width and radius rule as the light style, with filled colours instead.
void applyStrongButtonStyle(XPushButton* button, double height)
{
    button->setBackgroundColors({QColor("#2563EB"), QColor("#0349E3"), QColor("#2563EB"), QColor("#D7D7D7")});
    button->setTextColors({QColor("#FFFFFF"), QColor("#FFFFFF"), QColor("#FFFFFF"), QColor("#B6B6B6")});
    button->setBorderColors({QColor("#2563EB"), QColor("#0349E3"), QColor("#2563EB"), QColor("#D7D7D7")});
    button->setBorderWidth(2);
    button->setRadius(0.14 * height);
}

XLabel* centredTextLine(QWidget* parent, double pointSize, bool bold, const QColor& colour, const QString& text)
{
    auto* label = new XLabel(parent);
    label->setFontPointSizeAndBold(pointSize, bold);
    label->setTextColor(colour);
    label->setAlignment(Qt::AlignCenter);
    label->setText(text);
    return label;
}

// Sizes are design pixels, scaled per axis through XApplication; the top margin is 0 and the
// bottom one 30. The returned layout already holds the picture and the gap, so callers append
// their own widgets below.
QVBoxLayout* pictureColumn(QWidget* content, const QString& picture, double pictureSize, double gap, double rightMargin)
{
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(XApplication::scaledX(30), 0, XApplication::scaledX(rightMargin), XApplication::scaledY(30));
    layout->setSpacing(0);
    auto* image = new XImageBox(content);
    image->setFixedSize(XApplication::scaledX(pictureSize), XApplication::scaledY(pictureSize));
    image->setImageFile(picture, true);
    layout->addWidget(image, 0, Qt::AlignHCenter);
    layout->addSpacing(XApplication::scaledY(gap));
    return layout;
}

void fitWrappedLabels(QWidget* dialog, std::initializer_list<QLabel*> labels)
{
    // The labels' widths as the dialog's width lays them out now.
    const auto layOut = [dialog] {
        for (QLayout* laidOut : dialog->findChildren<QLayout*>())
            laidOut->activate();
        if (dialog->layout())
            dialog->layout()->activate();
    };
    // Layouts are activated first so each label's width reflects the dialog's current width rather
    // than a stale one.
    layOut();
    bool changed = false;
    // Hidden labels and labels not yet laid out (width 0) are skipped.
    for (QLabel* label : labels) {
        if (!label || label->isHidden() || label->width() <= 0)
            continue;
        // A label's height for a width counts its least height: measured without it.
        const int least = label->minimumHeight();
        label->setMinimumHeight(0);
        const int needed = label->heightForWidth(label->width());
        label->setMinimumHeight(least);
        // A negative result means the label has no height-for-width, and an equal one needs no
        // change. For example, a label with least height 20 that needs 48 at its width of 300 gets
        // 48 as its new least height.
        if (needed < 0 || needed == least)
            continue;
        label->setMinimumHeight(needed);
        changed = true;
    }
    if (!changed)
        return;
    // The dialog's least height follows the labels' at once, before the resize.
    layOut();
    // The width is kept; the height is the layout's size hint clamped between the dialog's least
    // and greatest height.
    dialog->resize(dialog->width(),
                   qBound(dialog->minimumHeight(), dialog->minimumSizeHint().height(), dialog->maximumHeight()));
}
