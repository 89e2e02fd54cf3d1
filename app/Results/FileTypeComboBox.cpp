/*
 * The file-type drop-down, built on FilterComboBox. Its rows carry the bit values 1 to 256 plus
 * CustomValue. A line edit for custom extensions appears under the list while the Customize row is
 * ticked. updateFilter ORs the ticked values into a mask and redraws the face. Unless it is told
 * to only redraw, it also hands the mask and the split extension list to FileFilterManager. Row
 * clicks and finished edits reach it through the base class's debounce timer.
 */
#include "FileTypeComboBox.h"

#include "XApplication.h"
#include "FileFilterManager.h"
#include "GaService.h"
#include "XLabel.h"

#include <QHBoxLayout>
#include <QLineEdit>

// The rows are drawn from FileTypeComboBox::row, which gives each value its icon and label, at a
// base row size of 200 by 31.
FileTypeDelegate::FileTypeDelegate(QObject* parent)
    : CheckRowDelegate(QSize(200, 31), &FileTypeComboBox::row, parent)
{
}

// An unknown value gives an empty FilterRow, so its label adds nothing useful to the summary.
FilterRow FileTypeComboBox::row(int value)
{
    switch (value) {
    case 1: return {QStringLiteral("icon_photo@2x.png"), QObject::tr("Photo")};
    case 2: return {QStringLiteral("icon_video@2x.png"), QObject::tr("Video")};
    case 4: return {QStringLiteral("icon_audio@2x.png"), QObject::tr("Audio")};
    case 8: return {QStringLiteral("icon_docm@2x.png"), QObject::tr("Document")};
    case 16: return {QStringLiteral("icon_mail@2x.png"), QObject::tr("Email")};
    case 32: return {QStringLiteral("icon_zip@2x.png"), QObject::tr("Archive")};
    case 64: return {QStringLiteral("icon_txt@2x.png"), QObject::tr("Others")};
    case 128: return {QStringLiteral("icon_nosuffix@2x.png"), QObject::tr("Extensionless File")};
    case 256: return {QStringLiteral("icon_unsaved@2x.png"), QObject::tr("Unsaved File")};
    case CustomValue: return {QStringLiteral("icon_txt@2x.png"), QObject::tr("Customize")};
    default: return {};
    }
}

// extensions_ exists only after setupUi, so the connect must follow it. finishConstruction makes
// the debounce single-shot and hooks the face label.
FileTypeComboBox::FileTypeComboBox(QWidget* parent)
    : FilterComboBox(parent, 200)
{
    setupUi();
    connect(extensions_, &QLineEdit::editingFinished, this, &FileTypeComboBox::onCustomEditingFinished);
    retranslateUi();
    finishConstruction();
}

void FileTypeComboBox::setupUi()
{
    // A checkedRow of -1 means no row starts ticked.
    setupFaceAndPopup(new FileTypeDelegate, {1, 2, 4, 8, 16, 32, 64, 128, 256, CustomValue}, -1);
    QWidget* box = createCustomBox(QSize(200, 32), CustomValue);
    extensions_ = new QLineEdit(box);
    extensions_->setMinimumSize(XApplication::scaledX(134), XApplication::scaledY(31));
    extensions_->setStyleSheet(
        QStringLiteral("QLineEdit { border: 1px solid #E2E8F0; background: #FFFFFF; border-radius: 4px; }"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(XApplication::scaledX(8), 0, XApplication::scaledX(8), 0);
    row->addWidget(extensions_, 0, Qt::AlignVCenter);
}

void FileTypeComboBox::retranslateUi()
{
    faceLabel()->setFontPointSize(10.5);
    extensions_->setPlaceholderText(tr("For example: doc; pptx;"));
    // Only redraws the face with the new translated labels; the active filter is not applied
    // again.
    updateFilter(true);
}

void FileTypeComboBox::onCustomEditingFinished()
{
    // The analytics event is sent only for non-empty text, but the debounce restarts either way,
    // so clearing the box also re-applies the filter.
    if (!extensions_->text().isEmpty())
        sendGaEvent(QStringLiteral("SearchFilter"), QStringLiteral("FilterTypeCustom"), extensions_->text());
    restartDebounce();
}

// Signals are blocked so that clearing the text sets off no line-edit handlers. The face is then
// redrawn with display only, and FileFilterManager is not told here.
void FileTypeComboBox::resetFilter()
{
    setCustomBoxShown(false);
    setAllRows(Qt::Unchecked);
    const bool blocked = extensions_->blockSignals(true);
    extensions_->clear();
    extensions_->blockSignals(blocked);
    updateFilter(true);
}

void FileTypeComboBox::updateFilter(bool displayOnly)
{
    quint32 mask = 0;
    QString summary;
    checkedRows(&FileTypeComboBox::row, &mask, &summary);
    renderFace(tr("File Type"), summary, mask);
    if (displayOnly)
        return;
    // FileFilterManager trims, lower-cases and de-duplicates the entries.
    const QStringList extensions = extensions_->text().isEmpty()
                                       ? QStringList()
                                       : extensions_->text().split(QLatin1Char(';'), Qt::KeepEmptyParts);
    FileFilterManager::instance()->setFileTypeFilter(mask, extensions);
}
