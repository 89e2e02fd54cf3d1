/*
 * Builds a modal message dialog that shows an icon or a busy indicator beside word-wrapped text,
 * with a right-aligned row of buttons made from a list of labels. The static helpers create a box
 * that deletes itself on close, fill it through setIconKind, setTitle, setText and setButtons, and
 * return whatever exec yields. setButtons stores the labels, the default id and the styles, then
 * createButtons rebuilds the row. It asks schemesFor for one scheme per button and colours() for
 * that scheme's per-state lists. Each button closes the dialog through done() with its one-based
 * id, and Return or Enter closes it with the default id.
 */
#include "XMessageBox.h"

#include "XApplication.h"
#include "XBusyIndicator.h"
#include "XImageBox.h"
#include "XLabel.h"
#include "XPushButton.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Per-state lists for one message-box button, in XPushButton's normal, hover, pressed, disabled
// order.
struct ColourScheme {
    QVector<QColor> background;
    QVector<QColor> text;
    QVector<QColor> border; // empty: the background list stands as border
    double borderWidth;     // 0: the button's own default
};

// The three schemes are built once, on the first call; Weak and any value other than Strong or
// Super both get the weak scheme.
const ColourScheme& colours(XMessageBox::Scheme scheme)
{
    static const ColourScheme weak{
        {QColor("#FFFFFF"), QColor("#EFF6FF"), QColor("#DBEBFF"), QColor("#FFFFFF")},
        {QColor("#2563EB"), QColor("#2563EB"), QColor("#2563EB"), QColor("#B6B6B6")},
        {QColor("#2563EB"), QColor("#2563EB"), QColor("#2563EB"), QColor("#D7D7D7")},
        2.0};
    static const ColourScheme strong{
        {QColor("#2563EB"), QColor("#0349E3"), QColor("#2563EB"), QColor("#D7D7D7")},
        {Qt::white, Qt::white, Qt::white, QColor("#B6B6B6")},
        {Qt::transparent, Qt::transparent, Qt::transparent, Qt::transparent},
        2.0};
    // The super scheme's empty border list leaves the border with the copy of the background that
    // setBackgroundColors makes, and its zero width keeps the button's own border width.
    static const ColourScheme super{
        {QColor("#FFB43A"), QColor("#FFA613"), QColor("#FF9F00"), QColor("#B6B6B6")},
        QVector<QColor>(4, QColor(255, 255, 255)),
        {},
        0.0};
    switch (scheme) {
    case XMessageBox::Strong: return strong;
    case XMessageBox::Super: return super;
    default: return weak;
    }
}

} // namespace

// Widgets the constructor creates, plus the inputs createButtons rebuilds from.
struct XMessageBox::Private {
    XImageBox* iconBox = nullptr;
    XLabel* textLabel = nullptr;
    QHBoxLayout* buttonLayout = nullptr;
    XBusyIndicator* busyIndicator = nullptr;
    // Buttons in row order; the button at index i carries id i + 1.
    QList<XPushButton*> buttons;
    IconKind iconKind = NoIcon;
    // One-based id that Return and Enter finish with, and that marks the strong button when no
    // styles are given; -1 until setButtons runs.
    int defaultButtonId = -1;
    QStringList buttonTexts;
    ButtonStyles buttonStyles = NoButtonStyle;
};

XMessageBox::XMessageBox(QWidget* parent)
    : XDialog(parent), d(std::make_unique<Private>())
{
    setShadowFollowsActivation(true);
    // showEvent grows the height only up to the scaled maximum set here.
    setMinimumSize(XApplication::scaledX(520), XApplication::scaledY(200));
    setMaximumSize(XApplication::scaledX(620), XApplication::scaledY(350));

    d->iconBox = new XImageBox(contentWidget());
    d->iconBox->setFixedSize(XApplication::scaledX(48), XApplication::scaledY(48));
    d->busyIndicator = new XBusyIndicator(contentWidget());
    d->busyIndicator->setFixedSize(XApplication::scaledX(52), XApplication::scaledY(52));
    // The busy indicator sits in the same row as the icon box and stays hidden unless setIconKind
    // gets LoadingIcon.
    d->busyIndicator->hide();
    d->textLabel = new XLabel(contentWidget());
    d->textLabel->setWordWrap(true);
    d->textLabel->setTextColor(QColor("#0F172A"));
    d->textLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    auto* topRow = new QHBoxLayout;
    topRow->setContentsMargins(0, 0, 0, 0);
    topRow->setSpacing(0);
    topRow->addWidget(d->iconBox);
    topRow->addWidget(d->busyIndicator);
    topRow->addSpacing(XApplication::scaledX(20));
    topRow->addWidget(d->textLabel);

    d->buttonLayout = new QHBoxLayout;
    d->buttonLayout->setContentsMargins(XApplication::scaledX(30), 0, 0, 0);
    d->buttonLayout->setSpacing(XApplication::scaledX(20));
    // The stretch goes in before any button, so the buttons addButton appends land after it, at
    // the right end of the row.
    d->buttonLayout->addStretch();

    auto* layout = new QVBoxLayout(contentWidget());
    layout->setContentsMargins(XApplication::scaledX(25), XApplication::scaledY(10),
                               XApplication::scaledX(30), XApplication::scaledY(20));
    layout->setSpacing(XApplication::scaledY(10));
    layout->addLayout(topRow);
    // This stretch takes the spare height, keeping the text at the top and the buttons at the
    // bottom.
    layout->addStretch();
    layout->addLayout(d->buttonLayout);
}

XMessageBox::~XMessageBox() = default;

// Runs once the label has its real width and grows the dialog by the height the wrapped text
// lacks, capped at maximumHeight. Example: a label 60 high that needs 100, in a box 200 high,
// gives 240, or maximumHeight if that is lower.
void XMessageBox::showEvent(QShowEvent* event)
{
    XDialog::showEvent(event);
    const int shown = d->textLabel->height();
    const int needed = d->textLabel->heightForWidth(d->textLabel->width());
    if (needed > shown)
        resize(width(), std::min(maximumHeight(), height() + needed - shown));
}

// With WA_DeleteOnClose the box removes itself after exec, so the caller keeps only the returned
// id; the buttons return 1 upward.
int XMessageBox::showMessage(QWidget* parent, IconKind kind, const QString& title,
                             const QString& text, const QStringList& buttons, int defaultButtonId,
                             bool richText, ButtonStyles styles)
{
    auto* box = new XMessageBox(parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIconKind(kind);
    box->setTitle(title);
    box->setText(text, richText);
    box->setButtons(buttons, defaultButtonId, styles);
    return box->exec();
}

// question, information and success differ only in the icon kind they pass to showMessage.
int XMessageBox::question(QWidget* parent, const QString& title, const QString& text,
                          const QStringList& buttons, int defaultButtonId, bool richText,
                          ButtonStyles styles)
{
    return showMessage(parent, QuestionIcon, title, text, buttons, defaultButtonId, richText, styles);
}

int XMessageBox::information(QWidget* parent, const QString& title, const QString& text,
                             const QStringList& buttons, int defaultButtonId, bool richText,
                             ButtonStyles styles)
{
    return showMessage(parent, InformationIcon, title, text, buttons, defaultButtonId, richText,
                       styles);
}

int XMessageBox::success(QWidget* parent, const QString& title, const QString& text,
                         const QStringList& buttons, int defaultButtonId, bool richText,
                         ButtonStyles styles)
{
    return showMessage(parent, SuccessIcon, title, text, buttons, defaultButtonId, richText, styles);
}

// Only LoadingIcon hides the image box, shows the busy indicator and hides the close button; the
// other kinds only change the picture.
void XMessageBox::setIconKind(IconKind kind)
{
    d->iconKind = kind;
    switch (kind) {
    case QuestionIcon:
        d->iconBox->setImageFile(":/images/icon_question.png", true);
        break;
    case InformationIcon:
        d->iconBox->setImageFile(":/images/icon_information.png", true);
        break;
    case SuccessIcon:
        d->iconBox->setImageFile(":/images/icon_success.png", true);
        break;
    case LoadingIcon:
        d->iconBox->hide();
        d->busyIndicator->show();
        setCloseButtonVisible(false);
        d->busyIndicator->setPixmap(":/images/loading.png",
                                    QSize(XApplication::scaledX(32), XApplication::scaledY(32)));
        d->busyIndicator->start(-1);
        break;
    default:
        // An empty path clears the image box's picture for NoIcon and any unlisted kind.
        d->iconBox->setImageFile(QString(), true);
        break;
    }
}

// Only the rich-text case changes the label's settings: it switches the format and lets links be
// clicked and opened outside the program. Plain text keeps whatever format the label already had.
void XMessageBox::setText(const QString& text, bool richText)
{
    if (richText) {
        d->textLabel->setTextFormat(Qt::RichText);
        d->textLabel->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        d->textLabel->setOpenExternalLinks(true);
    }
    d->textLabel->setText(text);
}

// Calling this again replaces the earlier labels, default id and styles, and the rebuild drops the
// old buttons.
void XMessageBox::setButtons(const QStringList& texts, int defaultButtonId, ButtonStyles styles)
{
    d->buttonStyles = styles;
    d->buttonTexts = texts;
    d->defaultButtonId = defaultButtonId;
    createButtons();
}

// Returns one scheme per button, by position.
QVector<XMessageBox::Scheme> XMessageBox::schemesFor(int buttonCount, int defaultButtonId,
                                                     ButtonStyles styles)
{
    QVector<Scheme> schemes;
    // Without styles the default id alone decides. Example: three buttons with default 2 give
    // Weak, Strong, Weak, and a default of -1 leaves all three weak.
    if (styles == NoButtonStyle) {
        for (int i = 0; i < buttonCount; ++i)
            schemes.append(i + 1 == defaultButtonId ? Strong : Weak);
        return schemes;
    }
    // With styles set, each flag set in styles, tested from the lowest bit up to LastButtonStyle,
    // styles the next button in order, and defaultButtonId plays no part.
    QVector<int> flags;
    for (int bit = 1; bit <= LastButtonStyle; bit <<= 1) {
        if (styles.testFlag(static_cast<ButtonStyle>(bit)))
            flags.append(bit);
    }
    // Buttons beyond the set flags become weak; flags beyond the button count go unused.
    while (flags.size() < buttonCount)
        flags.append(WeakButtonStyle);
    for (int i = 0; i < buttonCount; ++i)
        schemes.append(flags[i] == StrongButtonStyle ? Strong
                       : flags[i] == SuperButtonStyle ? Super
                                                      : Weak);
    return schemes;
}

void XMessageBox::createButtons()
{
    // Old buttons leave the layout and are deleted before the new ones are made, so a rebuild
    // never duplicates the row.
    while (!d->buttons.isEmpty()) {
        XPushButton* button = d->buttons.takeLast();
        d->buttonLayout->removeWidget(button);
        delete button;
    }
    const auto schemes = schemesFor(d->buttonTexts.size(), d->defaultButtonId, d->buttonStyles);
    for (int i = 0; i < d->buttonTexts.size(); ++i) {
        auto* button = new XPushButton(contentWidget());
        button->setFixedSize(XApplication::scaledX(128), XApplication::scaledY(32));
        const ColourScheme& scheme = colours(schemes[i]);
        // setBackgroundColors also copies the background into the border list, so setBorderColors
        // has to follow it for a scheme's own border to take effect.
        button->setBackgroundColors(scheme.background);
        button->setTextColors(scheme.text);
        button->setBorderColors(scheme.border);
        // A zero width keeps the button's current border width.
        if (scheme.borderWidth > 0)
            button->setBorderWidth(scheme.borderWidth);
        // The corner radius is 14 percent of the scaled button height, about 4.5 at height 32.
        button->setRadius(0.14 * XApplication::scaledY(32));
        addButton(button, d->buttonTexts[i], i + 1);
    }
}

void XMessageBox::addButton(XPushButton* button, const QString& text, int id)
{
    button->setText(text);
    // The id travels as a property, so the click handler reads it back from whichever button was
    // clicked.
    button->setProperty("id", id);
    d->buttonLayout->addWidget(button);
    d->buttons.append(button);
    // done(id) ends exec with that id. Because ids start at 1, no button returns 0, the value of
    // QDialog::Rejected.
    connect(button, &XPushButton::clicked, this, [this, button] { done(button->property("id").toInt()); });
}

QList<XPushButton*> XMessageBox::buttons() const { return d->buttons; }
int XMessageBox::defaultButtonId() const { return d->defaultButtonId; }

void XMessageBox::keyPressEvent(QKeyEvent* event)
{
    // QDialog would only click a default QPushButton; these buttons are not.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Return and Enter finish with the stored default id, and the event stops here; every
        // other key goes on to XDialog.
        done(d->defaultButtonId);
        return;
    }
    XDialog::keyPressEvent(event);
}
