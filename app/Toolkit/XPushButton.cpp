/*
 * Paints a push button in one of seven paint modes: per-state colours, a single image, hover
 * images, state images, images for all four states, an icon beside text, or gradients. The setter
 * called last chooses the mode. The background, text and border lists each hold four entries
 * indexed by StateIndex, and the setters merge into them without changing their length. paintEvent
 * works out the state from enabled, checked, down and the hover flag that enterEvent and
 * leaveEvent keep. It fills according to the mode, draws the icon, then draws the text inside
 * textArea, the rectangle the textArea property also reports.
 */
#include "XPushButton.h"

#include "PixelPictures.h"

#include <QPainter>

namespace {

// Indices into every four-entry state list.
enum StateIndex { Normal = 0, Hover = 1, Pressed = 2, Disabled = 3 };

// Lists of five or more use their first four; shorter lists replace only
// their own leading entries; an empty list changes nothing.
void applyListRule(QVector<QColor>& target, const QVector<QColor>& source)
{
    // Copying stops at the shorter list, so the target always keeps its four entries. Example: a
    // two-colour source replaces normal and hover and leaves pressed and disabled as they were.
    const int count = std::min<int>(source.size(), target.size());
    for (int i = 0; i < count; ++i)
        target[i] = source[i];
}

// Reuses the slot's pixmap if there is one and allocates one otherwise, so after a call the slot
// always holds a pixmap object, which may still be null.
void loadInto(std::unique_ptr<QPixmap>& slot, const QString& path)
{
    if (slot)
        *slot = loadPicture(path);
    else
        slot = std::make_unique<QPixmap>(loadPicture(path));
}

// Every draw checks this first, so a missing or null image draws nothing.
bool usable(const std::unique_ptr<QPixmap>& pixmap)
{
    return pixmap && !pixmap->isNull();
}

// Halves the leftover width and height with a shift. Example: a 100-wide picture in a 128-wide
// button starts at x = 14; a picture larger than the widget gets negative offsets.
void drawCentred(QPainter& painter, const QWidget* widget, const QPixmap& pixmap)
{
    painter.drawPixmap((widget->width() - pixmap.width()) >> 1,
                       (widget->height() - pixmap.height()) >> 1, pixmap);
}

} // namespace

struct XPushButton::Private {
    // Stays ColorMode until an image, icon or gradient setter changes it.
    PaintMode paintMode = ColorMode;
    std::unique_ptr<QPixmap> normalPixmap;
    std::unique_ptr<QPixmap> hoverPixmap;
    std::unique_ptr<QPixmap> pressedPixmap;
    std::unique_ptr<QPixmap> disabledPixmap;
    std::unique_ptr<QPixmap> iconPixmap;
    QVector<QColor> backgroundColors{QColor(64, 64, 83), QColor(53, 53, 67), QColor(50, 50, 64),
                                     QColor(64, 64, 83)};
    QVector<QColor> textColors{QColor(255, 255, 255), QColor(255, 255, 255),
                               QColor(151, 151, 151), QColor(151, 151, 151)};
    QVector<QColor> borderColors{QColor(64, 64, 83), QColor(53, 53, 67), QColor(50, 50, 64),
                                 QColor(49, 49, 63)};
    bool hovered = false;
    // Width recorded at the first setText, -1 before that; setText never sizes the button below
    // it.
    int baseWidth = -1;
    double borderWidth = 1.0;
    double radius = 0.0;
    // Whether the hover-image modes fill the background under the images in the hover, pressed and
    // checked looks.
    bool hoverFill = false;
    // Holds a Qt alignment value; only AlignRight and AlignTop are told apart, and any other value
    // lays out as left.
    int iconPosition = Qt::AlignLeft;
    int iconMargin = 12;
    int iconSpacing = 2;
    // Empty until setGradients, which always leaves exactly four entries.
    QVector<QGradient> gradients;
};

XPushButton::XPushButton(QWidget* parent)
    : QAbstractButton(parent), d(std::make_unique<Private>())
{
    setMinimumSize(20, 20);
    // NoFocus keeps the button out of keyboard focus entirely.
    setFocusPolicy(Qt::NoFocus);
}

XPushButton::~XPushButton() = default;

void XPushButton::setBackgroundColor(const QColor& color)
{
    // Sets all four background states but, unlike setBackgroundColors, leaves the border list
    // alone.
    d->backgroundColors.fill(color);
    update();
}

void XPushButton::setBackgroundColors(const QVector<QColor>& colors)
{
    applyListRule(d->backgroundColors, colors);
    // The border list follows the new background, so a different border needs setBorderColors
    // afterwards. Example: an empty border list passed after this keeps the border equal to the
    // background.
    applyListRule(d->borderColors, d->backgroundColors);
    update();
}

void XPushButton::setBorderColor(const QColor& color)
{
    d->borderColors.fill(color);
    update();
}

void XPushButton::setBorderColors(const QVector<QColor>& colors)
{
    applyListRule(d->borderColors, colors);
    update();
}

void XPushButton::setTextColor(const QColor& color)
{
    d->textColors.fill(color);
    update();
}

void XPushButton::setTextColors(const QVector<QColor>& colors)
{
    applyListRule(d->textColors, colors);
    update();
}

void XPushButton::setBorderWidth(double width)
{
    d->borderWidth = width;
    update();
}

void XPushButton::setRadius(double radius)
{
    d->radius = radius;
    update();
}

void XPushButton::setFontBold(bool bold)
{
    QFont f = font();
    // 75 and 50 are QFont's bold and normal weight values.
    f.setWeight(bold ? 75 : 50);
    setFont(f);
    update();
}

void XPushButton::setFontPointSize(double pointSize)
{
    QFont f = font();
    f.setPointSizeF(pointSize);
    setFont(f);
    update();
}

void XPushButton::setText(const QString& text)
{
    QAbstractButton::setText(text);
    // Only the first call records the width, so later and shorter texts shrink the button back to
    // that base.
    if (d->baseWidth < 0)
        d->baseWidth = width();
    // Example: base 128 with a text advance of 150 gives 170; an advance of 80 keeps 128.
    const int wanted = std::max(d->baseWidth, fontMetrics().horizontalAdvance(text) + 20);
    setMinimumWidth(wanted);
    // The maximum is raised only when needed, so a fixed-size button can still widen to fit its
    // text.
    if (wanted > maximumWidth())
        setMaximumWidth(wanted);
    resize(wanted, height());
}

void XPushButton::setPixmap(const QString& normal)
{
    // PixmapMode draws the one image centred, over a fill from the background list when hovered,
    // checked or pressed.
    loadInto(d->normalPixmap, normal);
    d->paintMode = PixmapMode;
    update();
}

void XPushButton::setHoverPixmaps(const QString& normal, const QString& hover, bool fillBackground)
{
    loadInto(d->normalPixmap, normal);
    loadInto(d->hoverPixmap, hover);
    d->hoverFill = fillBackground;
    d->paintMode = HoverPixmapMode;
    update();
}

void XPushButton::setStatePixmaps(const QString& normal, const QString& hover, const QString& pressed)
{
    loadInto(d->normalPixmap, normal);
    loadInto(d->hoverPixmap, hover);
    loadInto(d->pressedPixmap, pressed);
    d->hoverFill = false;
    d->paintMode = StatePixmapMode;
    update();
}

void XPushButton::setAllStatePixmaps(const QString& normal, const QString& hover,
                                     const QString& pressed, const QString& disabled)
{
    // setStatePixmaps loads three images and sets its own mode, which is then raised to
    // AllStatePixmapMode.
    setStatePixmaps(normal, hover, pressed);
    loadInto(d->disabledPixmap, disabled);
    d->paintMode = AllStatePixmapMode;
    update();
}

void XPushButton::setIcon(const QString& path, const QSize& iconSize, int iconPosition, int margin,
                          int spacing)
{
    loadInto(d->iconPixmap, path);
    // An invalid size falls back to 20 by 20.
    const QSize target = iconSize.isValid() ? iconSize : QSize(20, 20);
    // A null picture, or one already at the target size, is left unscaled; otherwise it fits
    // inside the target with its aspect ratio kept.
    if (!d->iconPixmap->isNull() && d->iconPixmap->size() != target)
        *d->iconPixmap = d->iconPixmap->scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    d->iconPosition = iconPosition;
    // A margin or spacing of zero or less keeps the current values, which start at 12 and 2.
    if (margin > 0)
        d->iconMargin = margin;
    if (spacing > 0)
        d->iconSpacing = spacing;
    d->paintMode = IconTextMode;
    update();
}

void XPushButton::setGradients(const QVector<QGradient>& gradients)
{
    // Always widens the list to four states. Example: three gradients give normal, then the second
    // for both hover and pressed, then the third for disabled. An empty list returns before the
    // mode changes.
    switch (gradients.size()) {
    case 0:
        return;
    case 1:
        d->gradients = QVector<QGradient>(4, gradients[0]);
        break;
    case 2:
        d->gradients = {gradients[0], gradients[1], gradients[1], gradients[1]};
        break;
    case 3:
        d->gradients = {gradients[0], gradients[1], gradients[1], gradients[2]};
        break;
    default:
        d->gradients = gradients.mid(0, 4);
        break;
    }
    d->paintMode = GradientMode;
    update();
}

void XPushButton::scalePixmaps(const QSize& size, Qt::AspectRatioMode aspectMode,
                               Qt::TransformationMode transformMode)
{
    // Only the four state images are scaled; the icon is not, and missing or null slots are
    // skipped.
    for (auto* slot : {&d->normalPixmap, &d->hoverPixmap, &d->pressedPixmap, &d->disabledPixmap}) {
        if (usable(*slot))
            **slot = (*slot)->scaled(size, aspectMode, transformMode);
    }
    update();
}

// 0 clears both down and hover, 1 sets hover and leaves down, 2 sets down and leaves hover, and
// any other value only repaints. repaint paints at once rather than queueing.
void XPushButton::setButtonState(int state)
{
    if (state == 0) {
        setDown(false);
        d->hovered = false;
    } else if (state == 1) {
        d->hovered = true;
    } else if (state == 2) {
        setDown(true);
    }
    repaint();
}

XPushButton::PaintMode XPushButton::paintMode() const { return d->paintMode; }
QVector<QColor> XPushButton::backgroundColors() const { return d->backgroundColors; }
QVector<QColor> XPushButton::textColors() const { return d->textColors; }
QVector<QColor> XPushButton::borderColors() const { return d->borderColors; }
double XPushButton::borderWidth() const { return d->borderWidth; }
double XPushButton::radius() const { return d->radius; }
int XPushButton::iconMargin() const { return d->iconMargin; }
int XPushButton::iconSpacing() const { return d->iconSpacing; }
QVector<QGradient> XPushButton::gradients() const { return d->gradients; }
bool XPushButton::isHovered() const { return d->hovered; }

QSize XPushButton::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    // Adds 20 pixels of width and 12 of height around the text, and never goes below the minimum
    // size.
    return QSize(metrics.horizontalAdvance(text()) + 20, metrics.height() + 12)
        .expandedTo(minimumSize());
}

void XPushButton::enterEvent(QEvent* event)
{
    d->hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void XPushButton::leaveEvent(QEvent* event)
{
    d->hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void XPushButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const PaintMode mode = d->paintMode;
    if (mode == ColorMode || mode == GradientMode)
        painter.setRenderHint(QPainter::Antialiasing);
    else
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);

    // Only a checkable button gets the checked look. In colourState it wins over down, so a
    // checked button being pressed shows its hover entry.
    const bool checkedLook = isCheckable() && isChecked();
    // Colour and border state of the colour modes; the text pen follows it too.
    const int colourState = !isEnabled() ? Disabled
                            : checkedLook ? Hover
                            : isDown()    ? Pressed
                            : d->hovered  ? Hover
                                          : Normal;
    // The one-pixel inset keeps a border stroke of up to two pixels, centred on this outline,
    // inside the widget.
    const QRect inner = rect().adjusted(1, 1, -1, -1);

    auto paintColours = [&] {
        painter.setPen(QPen(d->borderColors[colourState], d->borderWidth));
        painter.setBrush(d->backgroundColors[colourState]);
        painter.drawRoundedRect(inner, d->radius, d->radius);
    };

    // Shared by the three hover-image modes. With hoverFill set, the idle look draws only the
    // normal image, and the other looks fill first and then fall through to the image.
    auto paintHoverImages = [&] {
        if (d->hoverFill) {
            if (checkedLook) {
                painter.fillRect(rect(), d->backgroundColors[Hover]);
            } else if (!isDown() && !d->hovered) {
                if (usable(d->normalPixmap))
                    drawCentred(painter, this, *d->normalPixmap);
                return;
            } else if (d->hovered) {
                painter.fillRect(rect(), d->backgroundColors[Hover]);
            } else {
                painter.fillRect(rect(), d->backgroundColors[Pressed]);
            }
        }
        // The image follows the hover flag alone, so checked or pressed without hover shows the
        // normal image.
        const auto& image = d->hovered ? d->hoverPixmap : d->normalPixmap;
        if (usable(image))
            drawCentred(painter, this, *image);
    };

    switch (mode) {
    case ColorMode:
    // IconTextMode paints the same rounded background; its icon and text are drawn after the
    // switch.
    case IconTextMode:
        paintColours();
        break;
    case PixmapMode:
        // The background is filled only when hovered, checked or pressed; otherwise the image sits
        // on whatever is behind the button.
        if (checkedLook || d->hovered)
            painter.fillRect(rect(), d->backgroundColors[Hover]);
        else if (isDown())
            painter.fillRect(rect(), d->backgroundColors[Pressed]);
        if (usable(d->normalPixmap))
            drawCentred(painter, this, *d->normalPixmap);
        break;
    case HoverPixmapMode:
        paintHoverImages();
        break;
    case StatePixmapMode:
        // While down, only the pressed image is drawn, with no fill.
        if (isDown()) {
            if (usable(d->pressedPixmap))
                drawCentred(painter, this, *d->pressedPixmap);
        } else {
            paintHoverImages();
        }
        break;
    case AllStatePixmapMode:
        // Disabled is tested first, so a disabled button never shows the pressed or hover images.
        if (!isEnabled()) {
            if (usable(d->disabledPixmap))
                drawCentred(painter, this, *d->disabledPixmap);
        } else if (isDown()) {
            if (usable(d->pressedPixmap))
                drawCentred(painter, this, *d->pressedPixmap);
        } else {
            paintHoverImages();
        }
        break;
    case GradientMode: {
        // Unlike colourState, checked counts as pressed here.
        const int gradientState = !isEnabled()              ? Disabled
                                  : (checkedLook || isDown()) ? Pressed
                                  : d->hovered              ? Hover
                                                            : Normal;
        painter.setPen(Qt::NoPen);
        // Without an entry for the state, the shape is drawn with the painter's default brush.
        if (gradientState < d->gradients.size())
            painter.setBrush(d->gradients[gradientState]);
        painter.drawRoundedRect(inner, d->radius, d->radius);
        break;
    }
    }

    if (mode == IconTextMode && usable(d->iconPixmap)) {
        const QPixmap& icon = *d->iconPixmap;
        // A right icon sits at the right margin and the top margin, a top icon is centred
        // horizontally, and any other position puts it at the left margin, centred vertically.
        if (d->iconPosition == Qt::AlignRight)
            painter.drawPixmap(width() - d->iconMargin - icon.width(), d->iconMargin, icon);
        else if (d->iconPosition == Qt::AlignTop)
            painter.drawPixmap((width() - icon.width()) / 2, d->iconMargin, icon);
        else
            painter.drawPixmap(d->iconMargin, (height() - icon.height()) / 2, icon);
    }

    // Empty text skips the text pen and, in icon mode, the minimum-width update below.
    if (text().isEmpty())
        return;
    // The text colour follows colourState in every mode, image and gradient modes included.
    painter.setPen(d->textColors[colourState]);
    if (mode != IconTextMode) {
        // Text in the other modes is centred in the whole rectangle, less one pixel at the right
        // and bottom.
        painter.drawText(textArea().adjusted(0, 0, -1, -1), Qt::AlignCenter, text());
        return;
    }

    int alignment = Qt::AlignCenter;
    const QRect textRect = textArea(&alignment);
    const QSize iconSize = usable(d->iconPixmap) ? d->iconPixmap->size() : QSize(0, 0);
    const int textWidth = fontMetrics().horizontalAdvance(text());
    // Example: text 60 wide, an icon 20 wide, margin 12 and spacing 2 need 60 + 20 + 24 + 2 = 106.
    const int minimum = d->iconPosition == Qt::AlignTop
                            ? textWidth + 20
                            : textWidth + iconSize.width() + 2 * d->iconMargin + d->iconSpacing;
    // The minimum is set only when it differs, so an unchanged paint does not ask for a new
    // layout.
    if (minimumWidth() != minimum)
        setMinimumWidth(minimum);
    painter.drawText(textRect.adjusted(0, 0, -1, -1), alignment, text());
}

// Outside IconTextMode the area is the whole widget, centred.
QRect XPushButton::textArea(int* alignment) const
{
    int aligned = Qt::AlignCenter;
    QRect area = rect();
    if (d->paintMode == IconTextMode) {
        const QSize iconSize = usable(d->iconPixmap) ? d->iconPixmap->size() : QSize(0, 0);
        const int margin = d->iconMargin;
        const int spacing = d->iconSpacing;
        if (d->iconPosition == Qt::AlignTop) {
            area = QRect(0, margin + spacing + iconSize.height(), width(),
                         height() - 2 * margin - spacing - iconSize.height());
        } else {
            // Example: width 128, margin 12, spacing 2 and an icon 20 wide give x = 34 and width
            // 82, so the text ends at width minus margin.
            area = QRect(margin + spacing + iconSize.width(), 0, width() - 2 * margin - spacing - iconSize.width(),
                         height());
            if (d->iconPosition == Qt::AlignRight) {
                // With the icon on the right, the area's left edge moves to the margin and the
                // text is right-aligned.
                area.setLeft(margin);
                aligned = Qt::AlignRight | Qt::AlignVCenter;
            } else {
                aligned = Qt::AlignLeft | Qt::AlignVCenter;
            }
        }
    }
    if (alignment)
        *alignment = aligned;
    return area;
}
