/*
 * A date-modified filter combo whose popup lists radio rows for five presets and a Customize row
 * with two read-only date edits. ModifiedDateDelegate draws the rows through
 * ModifiedDateComboBox::row and checks only the clicked one. updateFilter reads the checked rows
 * into a preset mask and a summary for the face; unless it is called display-only, it also passes
 * the preset and the custom date range to FileFilterManager. Picking a date restarts a debounce
 * rather than applying the change at once.
 */
#include "ModifiedDateComboBox.h"

#include "XApplication.h"
#include "FileFilterManager.h"
#include "GaService.h"
#include "XDateEdit.h"
#include "XLabel.h"

#include <QHBoxLayout>
#include <QLabel>

ModifiedDateDelegate::ModifiedDateDelegate(QObject* parent)
    : RadioRowDelegate(QSize(200, 32), &ModifiedDateComboBox::row, parent)
{
}

bool ModifiedDateDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                       const QModelIndex& index)
{
    // Clicking the row that is already checked does nothing, so a second click cannot clear a
    // radio row.
    if (index.data(Qt::CheckStateRole).toInt() == Qt::Checked)
        return false;
    return RadioRowDelegate::editorEvent(event, model, option, index);
}

FilterRow ModifiedDateComboBox::row(int value)
{
    switch (value) {
    case 0: return {QString(), QObject::tr("No Limit")};
    case 1: return {QString(), QObject::tr("Today")};
    case 2: return {QString(), QObject::tr("Yesterday")};
    case 3: return {QString(), QObject::tr("Last Week")};
    case 4: return {QString(), QObject::tr("Last Month")};
    case CustomValue: return {QString(), QObject::tr("Customize")};
    // Any other value gives an empty row.
    default: return {};
    }
}

QPair<qint64, qint64> ModifiedDateComboBox::customRange(const QDate& first, const QDate& second)
{
    if (!first.isValid() || !second.isValid())
        return {-1, -1};
    // The two dates may arrive in either order.
    const QDate earlier = qMin(first, second);
    const QDate later = qMax(first, second);
    const qint64 from = QDateTime(earlier, QTime(0, 0), Qt::LocalTime).toMSecsSinceEpoch();
    // The range ends one millisecond before the midnight after the later day. Picking the same day
    // twice therefore covers that whole day, 00:00:00.000 to 23:59:59.999 local time.
    const qint64 to = QDateTime(later.addDays(1), QTime(0, 0), Qt::LocalTime).toMSecsSinceEpoch() - 1;
    return {from, to};
}

ModifiedDateComboBox::ModifiedDateComboBox(QWidget* parent)
    : FilterComboBox(parent, 200)
{
    // setupUi must run before the connects because it creates from_ and to_.
    setupUi();
    connect(from_, &XDateEdit::dateSelected, this, &ModifiedDateComboBox::restartDebounce);
    connect(to_, &XDateEdit::dateSelected, this, &ModifiedDateComboBox::restartDebounce);
    retranslateUi();
    finishConstruction();
}

void ModifiedDateComboBox::setupUi()
{
    setupFaceAndPopup(new ModifiedDateDelegate, {0, 1, 2, 3, 4, CustomValue}, 0);
    QWidget* box = createCustomBox(QSize(200, 32), CustomValue);
    from_ = new XDateEdit(box);
    separator_ = new QLabel(box);
    to_ = new XDateEdit(box);
    for (XDateEdit* edit : {from_, to_}) {
        edit->setMinimumSize(XApplication::scaledX(69), XApplication::scaledY(31));
        edit->setDate(QDate::currentDate());
        edit->setReadOnly(true);
    }
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(XApplication::scaledX(8), 0, XApplication::scaledX(8), 0);
    row->setSpacing(XApplication::scaledX(4));
    row->addWidget(from_, 0, Qt::AlignVCenter);
    row->addStretch();
    row->addWidget(separator_, 0, Qt::AlignVCenter);
    row->addStretch();
    row->addWidget(to_, 0, Qt::AlignVCenter);
}

void ModifiedDateComboBox::retranslateUi()
{
    faceLabel()->setFontPointSize(10.5);
    separator_->setText(tr("-"));
    updateFilter(true);
}

void ModifiedDateComboBox::resetFilter()
{
    setCustomBoxShown(false);
    setAllRows(Qt::Unchecked, 0);
    for (XDateEdit* edit : {from_, to_}) {
        // Signals are blocked so that resetting the dates does not restart the debounce.
        const bool blocked = edit->blockSignals(true);
        edit->setDate(QDate::currentDate());
        edit->blockSignals(blocked);
    }
    // Display-only: the face is redrawn and nothing is sent to FileFilterManager.
    updateFilter(true);
}

void ModifiedDateComboBox::updateFilter(bool displayOnly)
{
    quint32 preset = 0;
    QString summary;
    checkedRows(&ModifiedDateComboBox::row, &preset, &summary);
    renderFace(tr("Date Modified"), summary, preset);
    if (displayOnly)
        return;
    // The range is computed from the two edits whichever preset is checked. An invalid date gives
    // -1, -1.
    const auto [from, to] = customRange(from_->date(), to_->date());
    FileFilterManager::instance()->setModifiedDateFilter(int(preset), from, to);
    if (preset & 0x5) {
        const QString category = QStringLiteral("SearchFilter");
        const QString action = QStringLiteral("FilterDateCustom");
        // Each picked date goes out as its own label, formatted yyyy/MM/dd.
        sendGaEvent(category, action, QStringLiteral("Label1"), from_->date().toString(QStringLiteral("yyyy/MM/dd")));
        sendGaEvent(category, action, QStringLiteral("Label2"), to_->date().toString(QStringLiteral("yyyy/MM/dd")));
    }
}
