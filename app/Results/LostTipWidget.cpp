/*
 * Shows a closable explanation box, with an icon, a bold title and a wrapped body, for the kind of
 * folder whose type code setKind is given. kindOf maps a type code to one of four kinds, or to -1,
 * which hides the tip; title and body then pick their text by kind. The height comes from
 * heightForWidth, which measures the wrapped texts through layoutFor, the same layout paintEvent
 * draws with, so the laid-out height and the painting agree. Closing a kind sets its bit in
 * closedKinds, and once that bit is set setKind no longer shows that kind.
 */
#include "LostTipWidget.h"

#include "XApplication.h"
#include "XPushButton.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

struct LostTipWidget::Private {
    XPushButton* closeButton = nullptr;
    int kind = 0;
    // One bit per kind, set as 1 << kind when the close button is pressed. Closing kind 2 sets 4,
    // and while that bit stays set setKind leaves the tip hidden for kind 2.
    int closedKinds = 0;
};

namespace {

// Kind 1 takes the lost-partition text, kind 2 the unmounted, kind 3 the unallocated and kind 0
// the lost-name text. Every code not listed gives -1.
int kindOf(quint8 code)
{
    if (code >= 5 && code <= 8)
        return 1;
    if (code == 9 || code == 10)
        return 2;
    if (code == 11 || code == 12)
        return 3;
    if (code == 17)
        return 0;
    return -1;
}

constexpr int textFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

} // namespace

LostTipWidget::LostTipWidget(QWidget* parent) : QWidget(parent), d(std::make_unique<Private>())
{
    setMinimumHeight(XApplication::scaledY(60));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    // Height for width lets the layout grow the tip when a narrower width wraps the text onto more
    // lines.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    d->closeButton = new XPushButton(this);
    d->closeButton->setFixedSize(XApplication::scaledX(20), XApplication::scaledY(20));
    d->closeButton->setStatePixmaps(QStringLiteral(":/images/close-normal@2x.png"),
                                    QStringLiteral(":/images/close-hover@2x.png"),
                                    QStringLiteral(":/images/close-click@2x.png"));
    d->closeButton->scalePixmaps(d->closeButton->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Placed by hand, not by a layout of the tip's own: a layout in the tip would
    // answer for it, without its height for a width, and the tip would be cut.
    placeCloseButton();
    connect(d->closeButton, &XPushButton::clicked, this, [this] {
        if (d->kind >= 0 && d->kind <= 3)
            d->closedKinds |= 1 << d->kind;
        hide();
    });
    hide();
}

LostTipWidget::~LostTipWidget() = default;

void LostTipWidget::setKind(quint8 typeCode)
{
    const int k = kindOf(typeCode);
    if (k < 0) {
        // An unknown code hides the tip but keeps the previous kind.
        if (isVisible())
            hide();
        return;
    }
    d->kind = k;
    // The height follows the kind's text: the layout asks heightForWidth again.
    updateGeometry();
    // A kind that was closed earlier stays hidden, though it is still recorded as the current
    // kind.
    if (!(d->closedKinds & (1 << k)))
        show();
    update();
}

int LostTipWidget::kind() const { return d->kind; }
int LostTipWidget::closedKinds() const { return d->closedKinds; }
XPushButton* LostTipWidget::closeButton() const { return d->closeButton; }

QString LostTipWidget::title() const
{
    switch (d->kind) {
    case 0: return tr("What are \"Lost-name files\"?");
    case 1: return tr("What is a \"Lost Partition\"?");
    case 2: return tr("What is an \"Unmounted Partition\"?");
    case 3: return tr("What is an \"Unallocated Partition\"?");
    default: return QString();
    }
}

QString LostTipWidget::body() const
{
    switch (d->kind) {
    case 0:
        return tr("Advanced scanning modes can find more lost files. However, some of these files have lost their "
                  "original file names and path information. These files may be exactly the files you need.");
    case 1:
        return tr("Partitions may become lost after deletion or formatting. These files could be exactly what you "
                  "need.");
    case 2: return tr("A partition appears unmounted when it is hidden or not mounted on any folder.");
    case 3:
        return tr("After a partition is deleted, it is not recreated, and the disk space remains unallocated. These "
                  "files may be exactly what you need.");
    default: return QString();
    }
}

QFont LostTipWidget::titleFont() const
{
    QFont font = this->font();
    font.setPointSizeF(12);
    font.setWeight(75);
    return font;
}

QFont LostTipWidget::bodyFont() const
{
    QFont font = this->font();
    font.setPointSizeF(10.5);
    font.setWeight(50);
    return font;
}

LostTipWidget::Layout LostTipWidget::layoutFor(int width) const
{
    // Text starts right of the icon: an 18-pixel margin, the 32-pixel icon and a 16-pixel gap make
    // 66 when scaledX returns its argument. Another 30 are kept free at the right, clear of the
    // close button, which is 20 wide and sits 8 from the edge.
    const int iconRight = XApplication::scaledX(18) + XApplication::scaledX(32);
    const int left = iconRight + XApplication::scaledX(16);
    const int top = XApplication::scaledY(10);
    // qMax keeps the width at least 1 when the tip is narrower than its margins.
    const int textWidth = qMax(1, width - XApplication::scaledX(30) - left);
    Layout out;
    // The 10000-pixel height leaves the wrapped text unbounded, so boundingRect returns the height
    // the text really takes.
    out.title = QFontMetrics(titleFont()).boundingRect(QRect(left, top, textWidth, 10000), textFlags, title());
    const int bodyTop = out.title.bottom() + 1 + XApplication::scaledY(5);
    out.body = QFontMetrics(bodyFont()).boundingRect(QRect(left, bodyTop, textWidth, 10000), textFlags, body());
    // From the top margin to the body's last line plus a 10-pixel margin, with 40 as the floor.
    // For a 40-pixel title at top 10 (bottom 49), the body starts at 55; a 60-pixel body ends at
    // 114, so needed is 115 and heightForWidth gives 125.
    out.needed = qMax(XApplication::scaledY(40), out.body.bottom() + 1 - top + XApplication::scaledY(10));
    return out;
}

void LostTipWidget::placeCloseButton()
{
    // Keeps the button 8 scaled pixels from the top and right edges. It runs at construction and
    // on each resize because no layout places the button.
    d->closeButton->move(width() - XApplication::scaledX(8) - d->closeButton->width(), XApplication::scaledY(8));
}

void LostTipWidget::resizeEvent(QResizeEvent* event)
{
    placeCloseButton();
    QWidget::resizeEvent(event);
}

void LostTipWidget::changeEvent(QEvent* event)
{
    // Another language's text takes another height ("the tip's second line"
    // was cut in French): the layout asks again, and the tip repaints.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::FontChange) {
        updateGeometry();
        update();
    }
    QWidget::changeEvent(event);
}

int LostTipWidget::heightForWidth(int width) const
{
    return qMax(XApplication::scaledY(60), layoutFor(width).needed + XApplication::scaledY(10));
}

QSize LostTipWidget::sizeHint() const
{
    // While width() is 0 or less, the hint measures the text at 600 scaled pixels.
    const int w = width() > 0 ? width() : XApplication::scaledX(600);
    return QSize(w, heightForWidth(w));
}

QVector<PaintedText> LostTipWidget::paintedTexts() const
{
    if (d->kind < 0)
        return {};
    const Layout layout = layoutFor(width());
    const int bottomMargin = XApplication::scaledY(10);
    // Each entry pairs a text with the bottom it needs (its last line plus the 10-pixel margin)
    // and with the tip's actual height, so a caller can compare the two.
    return {{title(), layout.title.bottom() + 1 + bottomMargin, height()},
            {body(), layout.body.bottom() + 1 + bottomMargin, height()}};
}

void LostTipWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(QStringLiteral("#EBF3FE")));
    const QRectF box = rect();
    const qreal r = XApplication::scaledX(8);
    QPainterPath path;
    // Only the top corners are rounded, by quadratic curves of radius r; the bottom corners stay
    // square. The + 1 reaches the widget's last pixel row and column, since a QRect's right and
    // bottom are one less than its size.
    path.moveTo(box.left(), box.bottom() + 1);
    path.lineTo(box.left(), box.top() + r);
    path.quadTo(box.left(), box.top(), box.left() + r, box.top());
    path.lineTo(box.right() + 1 - r, box.top());
    path.quadTo(box.right() + 1, box.top(), box.right() + 1, box.top() + r);
    path.lineTo(box.right() + 1, box.bottom() + 1);
    path.closeSubpath();
    painter.drawPath(path);
    const QPixmap icon = QPixmap(QStringLiteral(":/images/question@2x.png"))
                             .scaled(XApplication::scaledX(32), XApplication::scaledY(32), Qt::KeepAspectRatio,
                                     Qt::SmoothTransformation);
    painter.drawPixmap(XApplication::scaledX(18), (height() - icon.height()) / 2, icon);
    // Always drawn, clipped to the box when the window cannot give the height
    // the text needs; the layout asks for that height through heightForWidth.
    const Layout layout = layoutFor(width());
    painter.setClipRect(rect());
    painter.setPen(QColor(QStringLiteral("#0F172A")));
    painter.setFont(titleFont());
    painter.drawText(layout.title, textFlags, title());
    painter.setFont(bodyFont());
    painter.drawText(layout.body, textFlags, body());
}
