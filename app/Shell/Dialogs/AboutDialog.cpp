#include "Dialogs/AboutDialog.h"

#include "AppManager.h"
#include "Endpoints.h"
#include "XApplication.h"
#include "XImageBox.h"
#include "XLabel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

AboutDialog::AboutDialog(QWidget* parent)
    : XDialog(parent)
{
    const auto manager = AppManager::instance();
    // The width is the 520-unit content scaled to the screen plus the shadow margin on both sides.
    // The height is left free so the dialog can grow with the paragraph.
    setFixedWidth(XApplication::scaledX(520) + 2 * shadowMargin());
    setShadowFollowsActivation(true);
    QWidget* content = contentWidget();

    logo_ = new XImageBox(content);
    logo_->setFixedSize(XApplication::scaledX(50), XApplication::scaledY(50));
    logo_->setImageFile(manager->imagePath("app_logo_120.png"), true);
    // Every label gets the same setup: a font size in points, bold or not, and a theme colour.
    // Only the flags set afterwards differ between them.
    auto label = [content](double points, bool bold, const QColor& colour) {
        auto* l = new XLabel(content);
        l->setFontPointSizeAndBold(points, bold);
        l->setTextColor(colour);
        return l;
    };
    title_ = label(15, true, manager->themeColor(AppManager::PrimaryText));
    title_->setAlignment(Qt::AlignCenter);
    versionCaption_ = label(13.5, true, manager->themeColor(AppManager::PrimaryText));
    versionCaption_->setFixedHeight(XApplication::scaledY(25));
    version_ = label(13.5, true, manager->themeColor(AppManager::PrimaryText));
    version_->setFixedHeight(XApplication::scaledY(25));
    // The version comes from the running build rather than from a translation, so it is set once
    // here and retranslate leaves it alone.
    version_->setText(manager->currentVersion());
    paragraph_ = label(12, false, manager->themeColor(AppManager::SecondaryText));
    paragraph_->setWordWrap(true);
    learnMore_ = label(12, false, manager->themeColor(AppManager::SecondaryText));
    link_ = label(12, false, manager->themeColor(AppManager::SecondaryText));
    // Rich text lets this label show the anchor built below, and clicking it opens the address in
    // the system browser.
    link_->setTextFormat(Qt::RichText);
    link_->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    link_->setOpenExternalLinks(true);
    copyright_ = label(12, false, manager->themeColor(AppManager::SecondaryText));
    copyright_->setTextFormat(Qt::RichText);

    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(XApplication::scaledX(25), 0, XApplication::scaledX(25),
                               XApplication::scaledY(20));
    layout->setSpacing(0);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    top->addWidget(logo_);
    top->addSpacing(XApplication::scaledX(15));
    top->addWidget(title_);
    top->addStretch();
    layout->addLayout(top);
    layout->addSpacing(XApplication::scaledY(10));
    auto* versionRow = new QHBoxLayout;
    versionRow->setSpacing(XApplication::scaledX(5));
    versionRow->addWidget(versionCaption_);
    versionRow->addWidget(version_);
    versionRow->addStretch();
    layout->addLayout(versionRow);
    layout->addSpacing(XApplication::scaledY(20));
    layout->addWidget(paragraph_);
    layout->addStretch();
    layout->addSpacing(XApplication::scaledY(20));
    layout->addWidget(learnMore_);
    layout->addWidget(link_);
    layout->addSpacing(XApplication::scaledY(10));
    layout->addWidget(copyright_);

    // Without a configured web site there is nothing to link to.
    const QString site = endpoint(Endpoint::Website);
    learnMore_->setVisible(!site.isEmpty());
    link_->setVisible(!site.isEmpty());
    // The site gets the language prefix and is HTML-escaped. It is then used both as the href,
    // with a trailing "/", and as the visible text, with the colour inserted by name.
    if (!site.isEmpty())
        link_->setText(QString("<a style='color: %1;' href=\"%2/\">%2</a>")
                           .arg(manager->themeColor(AppManager::LinkAccent).name(),
                                (manager->websiteLanguagePrefix() + site).toHtmlEscaped()));
    // This must run after every label exists, since it writes to each of them.
    retranslate();
}

void AboutDialog::retranslate()
{
    // The dialog frame shows no title; the product name appears in title_ instead.
    setTitle(QString());
    title_->setText(tr("Ostrel Windows Data Recovery"));
    versionCaption_->setText(tr("Version:"));
    paragraph_->setText(tr("Ostrel Windows Data Recovery finds deleted and lost files on hard disks, "
                           "memory cards, USB drives and disk images, including files on formatted "
                           "or lost partitions, and copies them to a folder you choose. It only "
                           "reads the disk you recover from and never writes to it."));
    // The paragraph takes the lines its language needs; the dialog grows with it.
    paragraph_->setMinimumHeight(paragraph_->heightForWidth(XApplication::scaledX(520 - 2 * 25)));
    learnMore_->setText(tr("To learn more please visit:"));
    copyright_->setText(tr("Copyright &copy; %1 pelvane. All rights reserved.")
                            .arg(AppManager::aboutYear()));
}

void AboutDialog::changeEvent(QEvent* event)
{
    // Only language changes trigger a retranslation; every event still reaches XDialog.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    XDialog::changeEvent(event);
}
