/*
 * A fixed-size preview dialog with a large viewer, a strip of thumbnails under it and a Recover
 * button. setDocuments loads the strip. Each change of the strip's current file retitles the
 * dialog and enables Recover only for a file with data. It also picks the viewer page, asking
 * ThumbnailCacheEngine for photos and queuing them first when they are not yet loaded, and
 * onThumbnailLoaded fills in the picture when a queued thumbnail arrives. Recover, from the button
 * or from the viewer's not-supported page, emits recoverFileSiganl, and preview and recover
 * outcomes are sent as analytics events.
 */
#include "MediaPreviewDialog.h"

#include "XApplication.h"
#include "DocumentInfo.h"
#include "FileTypeName.h"
#include "GaService.h"
#include "MultiMediaViewer.h"
#include "NodeTypeCode.h"
#include "ThumbView.h"
#include "ThumbnailCacheEngine.h"
#include "XLabel.h"
#include "XLine.h"
#include "XPushButton.h"

#include "DataRecovery/DataRecoveryInfo.h"

#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace NomoThumbCache;

namespace {

MediaPreviewDialog::AnalyticsSender& analyticsSender()
{
    // Empty until setAnalyticsSender stores one; as a function-local static it is created on first
    // use and lives until program exit.
    static MediaPreviewDialog::AnalyticsSender sender;
    return sender;
}

void sendEvent(const QString& action, const QString& label, const QString& value)
{
    const QString category = QStringLiteral("OtherInformation");
    // A stored sender takes every event in place of sendGaEvent, with the same category, action,
    // label and value.
    if (analyticsSender())
        analyticsSender()(category, action, label, value);
    else
        sendGaEvent(category, action, label, value, QVariantMap());
}

void sendTriple(const QString& action, const QString& type, const QString& suffix, const QString& outcome)
{
    // One outcome becomes three events under one action, carrying the type, suffix and outcome as
    // Label1, Label2 and Label3.
    sendEvent(action, QStringLiteral("Label1"), type);
    sendEvent(action, QStringLiteral("Label2"), suffix);
    sendEvent(action, QStringLiteral("Label3"), outcome);
}

void sendPhotoEvents(DocumentInfo* doc, const char* outcome)
{
    sendTriple(QStringLiteral("Preview"), QStringLiteral("Photo"), DocumentInfo::suffix(doc),
               QString::fromLatin1(outcome));
}

XLine* separator(QWidget* parent)
{
    return new XLine(Qt::Horizontal, 1, QColor(0xF1, 0xF5, 0xF9), parent);
}

}

struct MediaPreviewDialog::Private {
    MediaPreviewDialog* dialog = nullptr;
    XPushButton* recover = nullptr;
    MultiMediaViewer* viewer = nullptr;
    ThumbView* strip = nullptr;
};

void MediaPreviewDialog::setAnalyticsSender(AnalyticsSender sender)
{
    analyticsSender() = std::move(sender);
}

MediaPreviewDialog::MediaPreviewDialog(QWidget* parent) : XDialog(parent), d(std::make_unique<Private>())
{
    d->dialog = this;
    const QSize size(XApplication::scaledX(994), XApplication::scaledY(636));
    setMinimumSize(size);
    // Equal minimum and maximum sizes fix the dialog at 994 by 636 scaled pixels.
    setMaximumSize(size);
    setTitleIcon(QString());
    setTitleFont(12, false);
    // Found names are shown as they are, never as markup.
    titleLabel()->setTextFormat(Qt::PlainText);

    auto* container = new QWidget(contentWidget());
    container->setObjectName(QStringLiteral("multiMediaViewer"));
    container->setAttribute(Qt::WA_StyledBackground, true);
    // The style sheet selects only the object named multiMediaViewer, so the viewer and strip
    // inside it do not take its border.
    container->setStyleSheet(QStringLiteral(
        "QWidget#multiMediaViewer{background: #F8FAFC;border-radius: 10px;border: 1px solid #F1F5F9;}"));
    d->viewer = new MultiMediaViewer(container);
    d->viewer->setMinimumHeight(XApplication::scaledY(342));
    d->strip = new ThumbView(container);
    d->strip->setFixedHeight(XApplication::scaledY(136));
    auto* inner = new QVBoxLayout(container);
    inner->setContentsMargins(XApplication::scaledX(16), XApplication::scaledY(16), XApplication::scaledX(16), 0);
    inner->setSpacing(0);
    inner->addWidget(d->viewer);
    inner->addWidget(d->strip);

    d->recover = new XPushButton(contentWidget());
    d->recover->setFixedSize(XApplication::scaledX(143), XApplication::scaledY(38));
    d->recover->setBackgroundColors({QColor("#2563EB"), QColor("#0349E3"), QColor("#2563EB"), QColor("#D7D7D7")});
    d->recover->setTextColors({Qt::white, Qt::white, Qt::white, QColor("#B6B6B6")});
    d->recover->setBorderColors({Qt::transparent, Qt::transparent, Qt::transparent, Qt::transparent});
    d->recover->setBorderWidth(2);
    // The radius is 14% of the button height: at 38 pixels, 0.14 × 38 = 5.32.
    d->recover->setRadius(0.14 * d->recover->height());
    d->recover->setText(tr("Recover"));

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(d->recover);
    buttons->addSpacing(XApplication::scaledX(12));
    auto* layout = new QVBoxLayout(contentWidget());
    layout->setContentsMargins(0, XApplication::scaledY(15), 0, XApplication::scaledY(10));
    layout->setSpacing(0);
    layout->addWidget(separator(contentWidget()));
    layout->addWidget(container);
    layout->addSpacing(XApplication::scaledY(1));
    layout->addWidget(separator(contentWidget()));
    layout->addSpacing(XApplication::scaledY(10));
    layout->addLayout(buttons);

    connect(d->strip, &ThumbView::currentIndexChanged, this, &MediaPreviewDialog::onCurrentChanged);
    connect(d->recover, &XPushButton::clicked, this, [this] { recover(false); });
    // The viewer's recoverSignal comes from the not-supported page's link, so this path is flagged
    // for the analytics outcome.
    connect(d->viewer, &MultiMediaViewer::recoverSignal, this, [this] { recover(true); });
}

MediaPreviewDialog::~MediaPreviewDialog() = default;

void MediaPreviewDialog::setDocuments(const QVector<DocumentInfo*>& documents, DocumentInfo* current)
{
    // The viewer shows loading until a current file is handled by onCurrentChanged or
    // onThumbnailLoaded.
    d->viewer->showLoading();
    // Until the strip names its current file, Recover follows the one asked for.
    d->recover->setEnabled(current && current->dataState() != DataNone);
    d->strip->setDocuments(documents, current);
}

void MediaPreviewDialog::showTitle(DocumentInfo* doc)
{
    const QString name = DocumentInfo::fileName(doc);
    // After setTitle, only a label that already has a tool tip gets it replaced, with the name
    // escaped inside a whitespace-preserving paragraph.
    setTitle(name);
    // A tool tip decides on its own whether text is markup: force it to show the name as written.
    if (!titleLabel()->toolTip().isEmpty())
        titleLabel()->setToolTip(QStringLiteral("<p style='white-space:pre'>%1</p>").arg(name.toHtmlEscaped()));
}

void MediaPreviewDialog::onCurrentChanged(const QVariant& document)
{
    auto* doc = document.value<DocumentInfo*>();
    showTitle(doc);
    // A file without data has nothing to write: no Recover that leads to the folder picker for nothing.
    d->recover->setEnabled(doc && doc->dataState() != DataNone);
    // The cases run in order: no file, no data, a non-photo type, then the photo cache states;
    // each earlier case returns before the cache is asked.
    if (!doc) {
        d->viewer->showNotSupported(OtherFile);
        return;
    }
    if (doc->dataState() == DataNone) {
        d->viewer->showNoData(doc->typeCode);
        return;
    }
    if (doc->typeCode != PhotoFile) {
        d->viewer->showNotSupported(doc->typeCode);
        sendTriple(QStringLiteral("Preview"), fileTypeName(doc->typeCode, false),
                   QFileInfo(DocumentInfo::filePath(doc)).suffix(), QStringLiteral("NotSupport"));
        return;
    }
    ThumbnailCacheEngine* engine = ThumbnailCacheEngine::instance();
    const ThumbnailResult result = engine->getThumbnail(doc);
    // A NotLoaded thumbnail is queued at the front; a Pending one is already on its way, so only
    // the loading page shows until onThumbnailLoaded.
    if (result.state == NotLoaded || result.state == Pending) {
        d->viewer->showLoading();
        if (result.state == NotLoaded)
            engine->addTaskFirst(doc);
    } else if (result.thumbnail.isNull()) {
        d->viewer->showNotSupported(doc->typeCode);
        sendPhotoEvents(doc, "NotSupport");
    } else {
        // A picture already in the cache is shown without a "Show" event; that event is sent only
        // from onThumbnailLoaded.
        d->viewer->showPicture(result.thumbnail);
    }
}

void MediaPreviewDialog::onThumbnailLoaded(DocumentInfo* doc, const QPixmap& thumbnail, bool)
{
    // Every loaded thumbnail refreshes the strip, but only the current file with data changes the
    // viewer.
    d->strip->updateDocumentThumbnail(doc);
    if (!d->strip->isCurrent(doc) || doc->dataState() == DataNone)
        return;
    if (thumbnail.isNull()) {
        d->viewer->showNotSupported(doc->typeCode);
        sendPhotoEvents(doc, "NotSupport");
    } else {
        d->viewer->showPicture(thumbnail);
        sendPhotoEvents(doc, "Show");
    }
}

void MediaPreviewDialog::recover(bool fromNotSupportedPage)
{
    // The current file is read again from the strip, so a file without data emits nothing and
    // sends no event.
    auto* doc = d->strip->currentData().value<DocumentInfo*>();
    if (!doc || doc->dataState() == DataNone)
        return;
    emit recoverFileSiganl(QVariant::fromValue(doc));
    const bool photo = doc->typeCode == PhotoFile;
    // The outcome is "Show" only for a photo recovered with the button; other types, or the
    // not-supported link, give "NotSupport".
    sendTriple(QStringLiteral("PreviewRecover"), fileTypeName(doc->typeCode, false), DocumentInfo::suffix(doc),
               QLatin1String(photo && !fromNotSupportedPage ? "Show" : "NotSupport"));
}

void MediaPreviewDialog::changeEvent(QEvent* event)
{
    // Only the button text is reset here; the event then goes on to XDialog.
    if (event->type() == QEvent::LanguageChange)
        d->recover->setText(tr("Recover"));
    XDialog::changeEvent(event);
}

MultiMediaViewer* MediaPreviewDialog::viewer() const
{
    return d->viewer;
}

ThumbView* MediaPreviewDialog::thumbView() const
{
    return d->strip;
}

XPushButton* MediaPreviewDialog::recoverButton() const
{
    return d->recover;
}
