/*
 * Builds the dialog shown when an export ends. A picture column holds a title picked from the
 * outcome, then caution lines for disconnected disks, other volume failures, incomplete files,
 * files with no data, files left with root and the written counts. Below them come a list of files
 * that are not whole, and the OK and Check Recovered Data buttons. The constructor reads the
 * export folder from settings to judge whether anything was written, which sets the Incomplete
 * title and whether the check button appears. setFailures and setWrittenCounts fill labels after
 * construction. The show and resize events re-fit the wrapped labels and widen the dialog for the
 * buttons.
 */
#include "RecoveryCompleteDialog.h"

#include "XApplication.h"
#include "CuteSettings.h"
#include "DesktopHelpers.h"
#include "DisplayLocale.h"
#include "FileDataStateText.h"
#include "ProgramUser.h"
#include "NotWholeFileDelegate.h"
#include "ResultsDialogStyle.h"
#include "XLabel.h"
#include "XMessageBox.h"
#include "XPushButton.h"
#include "VolumeFailure.h"

#include "DataRecovery/DataRecoveryInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A wrapped, centred line in the colour of something the user should look at.
XLabel* cautionLine(QWidget* parent, const QString& text, bool shown)
{
    auto* label = new XLabel(parent);
    label->setWordWrap(true);
    label->setFontPointSize(10.5);
    label->setTextColor(QColor("#B45309"));
    label->setAlignment(Qt::AlignCenter);
    label->setText(text);
    // Each line is in the layout even while hidden, so a later setter only has to change its text
    // and visibility.
    label->setVisible(shown);
    return label;
}

// Grouped by state (guessed, cut, no data), each group by path: a long list reads by what the files lack.
NotWholeFiles groupedByState(NotWholeFiles files)
{
    // The sort is stable and ordered by dataState first. Paths are then compared
    // case-insensitively, and an exact compare breaks ties so the order is fixed. For example,
    // "b", "a", "A" sort as "A", "a", "b".
    std::stable_sort(files.begin(), files.end(), [](const NotWholeFile& a, const NotWholeFile& b) {
        if (a.dataState != b.dataState)
            return a.dataState < b.dataState;
        const int folded = a.path.compare(b.path, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a.path < b.path;
    });
    return files;
}

// withoutData true counts DataNone files; false counts every other state. For example, guessed,
// cut and none give 2 and 1.
int countOf(const NotWholeFiles& files, bool withoutData)
{
    return int(std::count_if(files.cbegin(), files.cend(), [withoutData](const NotWholeFile& file) {
        return (file.dataState == DataNone) == withoutData;
    }));
}

}

RecoveryCompleteDialog::RecoveryCompleteDialog(const QString& disconnectedDisks, QWidget* parent, Outcome outcome,
                                               const NotWholeFiles& notWhole, int notHandedOver)
    : XDialog(parent), outcome_(outcome), disconnectedDisks_(disconnectedDisks), opener_(defaultFolderOpener())
{
    setMinimumSize(XApplication::scaledX(473), XApplication::scaledY(389));
    QWidget* content = contentWidget();
    QVBoxLayout* layout = pictureColumn(content,
                                        outcome == Succeeded ? QStringLiteral(":/images/recoverycomplete@2x.png")
                                                             : QStringLiteral(":/images/icon_information.png"),
                                        86, 20, 40);

    title_ = new XLabel(content);
    title_->setFontPointSizeAndBold(13.5, true);
    title_->setTextColor(QColor("#0F172A"));
    title_->setWordWrap(true);
    title_->setAlignment(Qt::AlignCenter);
    // The export folder is made with the first file written: none, nothing was recovered.
    const QString folder = exportFolder();
    // An unset folder counts as written. Only a set folder that does not exist marks the export as
    // having recovered nothing.
    const bool anyWritten = folder.isEmpty() || QFileInfo(folder).isDir();
    // Only Incomplete changes title when nothing was written; Stopped keeps its own title.
    title_->setText(outcome == Incomplete && !anyWritten ? nothingRecoveredText() : titleText(outcome));
    layout->addWidget(title_);
    layout->addSpacing(XApplication::scaledY(12));

    warning_ = new XLabel(content);
    warning_->setWordWrap(true);
    warning_->setFontPointSize(10.5);
    warning_->setTextColor(QColor("#FF3838"));
    warning_->setAlignment(Qt::AlignCenter);
    warning_->setText(tr("Some disks are disconnected.\nPlease reconnect, then scan and export again."));
    layout->addWidget(warning_);
    layout->addSpacing(XApplication::scaledY(8));
    // Disk names come from the disks themselves: plain text only.
    disks_ = new XLabel(content);
    disks_->setTextFormat(Qt::PlainText);
    disks_->setWordWrap(true);
    disks_->setFontPointSize(10.5);
    disks_->setTextColor(QColor("#0F172A"));
    disks_->setText(tr("Disconnected disks: %1").arg(disconnectedDisks));
    layout->addWidget(disks_);
    failures_ = new XLabel(content);
    failures_->setTextFormat(Qt::PlainText);
    failures_->setWordWrap(true);
    failures_->setFontPointSize(10.5);
    failures_->setTextColor(QColor("#B45309"));
    // Hidden until setFailures receives lines.
    failures_->hide();
    layout->addWidget(failures_);
    // The warning and the disk names show only when there are disk names to give.
    warning_->setVisible(!disconnectedDisks.isEmpty());
    disks_->setVisible(!disconnectedDisks.isEmpty());
    layout->addSpacing(XApplication::scaledY(8));
    // Files written from guessed or cut data apart from those not written for want of data.
    const int written = countOf(notWhole, false);
    const int withoutData = countOf(notWhole, true);
    incomplete_ = cautionLine(content, incompleteText(written), written > 0);
    layout->addWidget(incomplete_);
    noData_ = cautionLine(content, noDataText(withoutData), withoutData > 0);
    layout->addWidget(noData_);
    notHandedOver_ = cautionLine(content, notHandedOverText(notHandedOver), notHandedOver > 0);
    layout->addWidget(notHandedOver_);
    // Empty and hidden until setWrittenCounts fills it.
    written_ = cautionLine(content, QString(), false);
    layout->addWidget(written_);
    // Paths come from the disks: list items are plain text.
    notWholeList_ = new QListWidget(content);
    notWholeList_->setSelectionMode(QAbstractItemView::NoSelection);
    notWholeList_->setFocusPolicy(Qt::NoFocus);
    // The delegate is parented to the list, so the list owns it.
    notWholeList_->setItemDelegate(new NotWholeFileDelegate(notWholeList_));
    notWholeList_->setUniformItemSizes(true);
    notWholeList_->setStyleSheet(QStringLiteral("QListWidget{border:1px solid #E2E8F0;border-radius:4px;color:#0F172A;}"));
    // Rows follow the grouped order. The path and state roles carry the raw data the delegate
    // draws from, beside the display text.
    for (const NotWholeFile& file : groupedByState(notWhole)) {
        auto* item = new QListWidgetItem(notWholeLine(file), notWholeList_);
        item->setData(NotWholeFileDelegate::PathRole, file.path);
        item->setData(NotWholeFileDelegate::DataStateRole, uint(file.dataState));
        // The tool tip is escaped so a path from the disk shows as text even if it is read as rich
        // text.
        item->setToolTip(item->text().toHtmlEscaped());
    }
    notWholeList_->setMinimumHeight(XApplication::scaledY(120));
    layout->addWidget(notWholeList_, 1);
    notWholeList_->setVisible(!notWhole.isEmpty());
    // The larger size applies only when there is a list to show.
    if (!notWhole.isEmpty()) {
        // Room for the list and long paths.
        setMinimumSize(XApplication::scaledX(600), XApplication::scaledY(560));
        layout->addSpacing(XApplication::scaledY(16));
    }

    // The stretch pushes the button row to the bottom.
    layout->addStretch();
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    const int buttonHeight = XApplication::scaledY(32);
    okButton_ = new XPushButton(content);
    okButton_->setFixedSize(XApplication::scaledX(132), buttonHeight);
    applyLightButtonStyle(okButton_, buttonHeight);
    okButton_->setText(tr("OK"));
    checkButton_ = new XPushButton(content);
    // Only a minimum width is set here, so a long translation can widen the button. showEvent then
    // fixes both buttons at that width.
    checkButton_->setMinimumSize(XApplication::scaledX(132), buttonHeight);
    checkButton_->setMaximumHeight(buttonHeight);
    applyStrongButtonStyle(checkButton_, buttonHeight);
    checkButton_->setText(tr("Check Recovered Data"));
    row->addStretch();
    row->addWidget(okButton_);
    // A folder that was never made is not offered.
    if (anyWritten) {
        row->addSpacing(XApplication::scaledX(37));
        row->addWidget(checkButton_);
    } else {
        checkButton_->hide();
    }
    row->addStretch();
    layout->addLayout(row);

    // OK closes the dialog with result 0.
    connect(okButton_, &XPushButton::clicked, this, [this] { done(0); });
    connect(checkButton_, &XPushButton::clicked, this, &RecoveryCompleteDialog::openExportFolder);
}

RecoveryCompleteDialog::~RecoveryCompleteDialog() = default;

QString RecoveryCompleteDialog::titleText(Outcome outcome)
{
    switch (outcome) {
    case Stopped: return tr("Recovery stopped.");
    case Incomplete: return tr("Recovery incomplete.");
    case Succeeded: break;
    }
    return tr("Recovery successful.");
}

QString RecoveryCompleteDialog::incompleteText(int count)
{
    return tr("Files recovered incomplete (part of their data may be wrong or missing): %1").arg(formatCount(count));
}

QString RecoveryCompleteDialog::exportFolder()
{
    return CuteSettings::instance()
        .value(QStringLiteral("exportExistingDirectory"), QString(), CuteSettings::Memory)
        .toString();
}

QString RecoveryCompleteDialog::noDataText(int count)
{
    return tr("Files that could not be recovered (no data left, nothing was written): %1").arg(formatCount(count));
}

QString RecoveryCompleteDialog::nothingRecoveredText()
{
    return tr("No file could be recovered.");
}

void RecoveryCompleteDialog::setWrittenCounts(quint64 written, quint64 chosen)
{
    // The guard keeps the unsigned subtraction from wrapping. With chosen 10 and written 7 it
    // gives 3; with chosen not above written it gives 0.
    written_->setText(writtenText(written, chosen > written ? chosen - written : 0));
    // Shown only when the chosen count is known and the export did not succeed.
    written_->setVisible(chosen > 0 && outcome_ != Succeeded);
}

QString RecoveryCompleteDialog::writtenText(quint64 written, quint64 notWritten)
{
    return tr("Files written: %1. Files not written: %2.").arg(formatCount(written), formatCount(notWritten));
}

void RecoveryCompleteDialog::setFailures(const QString& lines)
{
    // The heading is always prefixed, but the label stays hidden when no lines were given.
    failures_->setText(VolumeFailureText::exportHeading() + QLatin1Char('\n') + lines);
    failures_->setVisible(!lines.isEmpty());
}

QString RecoveryCompleteDialog::notHandedOverText(int count)
{
    return tr("Files and folders written but still owned by root (they could not be handed over to you): %1")
        .arg(formatCount(count));
}

QString RecoveryCompleteDialog::notWholeLine(const NotWholeFile& file)
{
    return QStringLiteral("%1 (%2)").arg(QDir::toNativeSeparators(file.path), FileDataStateText::of(file.dataState));
}

void RecoveryCompleteDialog::fitLines()
{
    // All eight labels are passed, hidden ones included, so a label shown later is already fitted.
    fitWrappedLabels(this, {title_, warning_, disks_, failures_, incomplete_, noData_, notHandedOver_, written_});
}

void RecoveryCompleteDialog::resizeEvent(QResizeEvent* event)
{
    // The base handler runs first so the sizes that are fitted are the new ones.
    XDialog::resizeEvent(event);
    fitLines();
}

void RecoveryCompleteDialog::showEvent(QShowEvent* event)
{
    XDialog::showEvent(event);
    fitLines();
    // With no check button there is no pair of buttons to balance.
    if (checkButton_->isHidden())
        return;
    // The check button is frozen at its laid-out size and OK is given the same width.
    checkButton_->setFixedSize(checkButton_->size());
    okButton_->setFixedWidth(checkButton_->width());
    // Two equal buttons in a long language must not overlap.
    const int frame = width() - contentWidget()->width();
    // With a frame of 2, a scale of 1 and two buttons each 200 wide, the dialog needs 2 + 107 +
    // 400 = 509. If it is 473 wide, it grows to 509.
    const int needed = frame + XApplication::scaledX(30 + 40 + 37) + okButton_->width() + checkButton_->width();
    if (needed > width()) {
        setMinimumWidth(needed);
        resize(needed, height());
    }
}

void RecoveryCompleteDialog::openExportFolder()
{
    const QString folder = exportFolder();
    // Only a folder that is set but gone is made again; an unset one is passed on as it is.
    if (!folder.isEmpty() && !QDir(folder).exists()) {
        // Made again with the rights of the user who asked (through pkexec):
        // root creates nothing in their folders, and none where they could not.
        try {
            // The handle returned is kept alive across mkpath. A failure is only logged, and the
            // folder is still offered to the file manager.
            const std::shared_ptr<void> asUser = writeAsProgramUser();
            QDir().mkpath(folder);
        } catch (const std::exception& e) {
            qWarning("The export folder cannot be made as the user: %s", e.what());
        }
    }
    // No file manager answered: the user still needs to know where to look.
    openFolderInFileManager(folder, this, [this, folder] {
        XMessageBox::information(this, QString(),
                                 tr("No file manager could be opened. The recovered files are in:\n%1")
                                     .arg(QDir::toNativeSeparators(folder)),
                                 {tr("OK")}, 1);
    }, opener_);
}
