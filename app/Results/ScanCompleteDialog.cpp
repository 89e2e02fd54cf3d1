/*
 * Builds the dialog shown when a scan ends as one centred column: picture, green title, prompt,
 * the disconnected-disk warning with its disk list, a failures label, the size and file counts,
 * and a button that only closes the dialog. The constructor shows the disk lines only when the
 * disconnected-disk string is non-empty, and the failures label stays hidden until setFailures
 * gets non-empty lines. Because wrapped labels need a height that depends on the final width, the
 * failures label is refitted after every resize and on show.
 */
#include "ScanCompleteDialog.h"

#include "XApplication.h"
#include "DisplayLocale.h"
#include "ResultsDialogStyle.h"
#include "SizeText.h"
#include "VolumeFailure.h"
#include "XLabel.h"
#include "XPushButton.h"

#include <QLayout>
#include <QVBoxLayout>

ScanCompleteDialog::ScanCompleteDialog(quint64 totalSize, quint64 fileCount, const QString& disconnectedDisks,
                                       QWidget* parent)
    : XDialog(parent), totalSize_(totalSize), fileCount_(fileCount), disconnectedDisks_(disconnectedDisks)
{
    // The dialog can grow between these scaled bounds; setFailures later raises the maximum height
    // so a long failure list has room.
    setMinimumSize(XApplication::scaledX(453), XApplication::scaledY(368));
    setMaximumSize(XApplication::scaledX(493), XApplication::scaledY(568));
    QWidget* content = contentWidget();
    const QColor primary("#0F172A");
    const QColor secondary("#64748B");
    QVBoxLayout* layout = pictureColumn(content, QStringLiteral(":/images/scan-completed@2x.png"));
    // The title wraps so that longer translations stay inside the narrow dialog.
    XLabel* title = centredTextLine(content, 13.5, true, QColor("#24D164"), tr("Scan Completed"));
    title->setWordWrap(true);
    layout->addWidget(title);
    layout->addSpacing(XApplication::scaledY(8));
    layout->addWidget(centredTextLine(content, 13.5, false, primary, tr("Check and recover your data now!")));
    layout->addSpacing(XApplication::scaledY(12));

    warning_ = centredTextLine(content, 10.5, false, QColor("#FF3838"),
                           tr("Some disks were disconnected during scanning.\nIf no lost data is found, please reconnect "
                              "and scan again."));
    warning_->setWordWrap(true);
    layout->addWidget(warning_);
    layout->addSpacing(XApplication::scaledY(4));
    // Disk names come from the disks themselves: plain text only.
    disks_ = centredTextLine(content, 10.5, false, primary, QString());
    // The format is set before any text, so the first text set below is already shown literally.
    disks_->setTextFormat(Qt::PlainText);
    disks_->setWordWrap(true);
    disks_->setText(tr("Disconnected disks: %1").arg(disconnectedDisks));
    layout->addWidget(disks_);
    // An empty disk list hides both the warning and the list, and also leaves out the 12-pixel gap
    // after them, so no blank band is left.
    const bool anyDisconnected = !disconnectedDisks.isEmpty();
    warning_->setVisible(anyDisconnected);
    disks_->setVisible(anyDisconnected);
    if (anyDisconnected)
        layout->addSpacing(XApplication::scaledY(12));
    // Volume names come from the disks themselves: plain text only.
    failures_ = centredTextLine(content, 10.5, false, QColor("#B45309"), QString());
    failures_->setTextFormat(Qt::PlainText);
    failures_->setWordWrap(true);
    // Hidden at first; setFailures shows it only for non-empty lines.
    failures_->hide();
    layout->addWidget(failures_);

    // The size and count are formatted once, from the constructor arguments; nothing here updates
    // them later.
    size_ = centredTextLine(content, 10.5, false, secondary, tr("Size: %1").arg(formatFileSizeCached(totalSize, 2, false)));
    files_ = centredTextLine(content, 10.5, false, secondary, tr("Files: %1").arg(formatCount(fileCount)));
    layout->addWidget(size_);
    layout->addWidget(files_);
    layout->addStretch();

    checkButton_ = new XPushButton(content);
    const int buttonHeight = XApplication::scaledY(32);
    checkButton_->setFixedSize(XApplication::scaledX(120), buttonHeight);
    applyLightButtonStyle(checkButton_, buttonHeight);
    checkButton_->setFontBold(true);
    checkButton_->setFontPointSize(10.5);
    checkButton_->setText(tr("Check Found Files"));
    layout->addWidget(checkButton_, 0, Qt::AlignHCenter);
    // The button only closes the dialog; any further action must come from whoever connects to
    // checkButton().
    connect(checkButton_, &XPushButton::clicked, this, &QWidget::close);
    // Room for the disk lines when they show.
    resize(sizeHint().expandedTo(minimumSize()).boundedTo(maximumSize()));
}

ScanCompleteDialog::~ScanCompleteDialog() = default;

void ScanCompleteDialog::setFailures(const QString& lines)
{
    // The scan heading always comes first, on its own line, with the caller's lines below it; the
    // text is still set when lines is empty, but then the label is hidden.
    failures_->setText(VolumeFailureText::scanHeading() + QLatin1Char('\n') + lines);
    failures_->setVisible(!lines.isEmpty());
    // Raises the cap from 568 to 768 scaled pixels so the extra lines can make the dialog taller.
    setMaximumHeight(XApplication::scaledY(768));
    // The new size hint is clamped between the minimum and the raised maximum, so the dialog never
    // shrinks below its starting minimum.
    resize(sizeHint().expandedTo(minimumSize()).boundedTo(maximumSize()));
}

// Wrapped lines get the height they need at the width the dialog lays them out.
void ScanCompleteDialog::fitFailures()
{
    fitWrappedLabels(this, {failures_});
}

void ScanCompleteDialog::resizeEvent(QResizeEvent* event)
{
    // The base handler runs first, so the refit uses the width this resize produced.
    XDialog::resizeEvent(event);
    fitFailures();
}

void ScanCompleteDialog::showEvent(QShowEvent* event)
{
    // Fitting on show covers the first layout, when no resize may yet have carried the final
    // width.
    XDialog::showEvent(event);
    fitFailures();
}
