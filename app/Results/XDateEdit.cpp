/*
 * Shows a date as "yyyy/MM/dd" text in a styled line edit and lets the user pick one from a
 * calendar. A press on the field opens the calendar in a parentless popup placed just under the
 * frame. Clicking a day writes its text, hides the popup and emits dateSelected. date() always
 * parses the current text, so typed text that does not match the format reads back as an invalid
 * QDate.
 */
#include "XDateEdit.h"

#include "XApplication.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
// One format for both writing and parsing, so text written by setDate or the calendar always
// parses back in date().
const QString dateFormat = QStringLiteral("yyyy/MM/dd");
}

XDateEdit::XDateEdit(QWidget* parent)
    : QWidget(parent)
{
    frame_ = new QWidget(this);
    frame_->setObjectName(QStringLiteral("centralWidget_"));
    frame_->setAttribute(Qt::WA_StyledBackground);
    frame_->setStyleSheet(QStringLiteral("QWidget#centralWidget_ { border: 1px solid #E2E8F0; background: #FFFFFF; "
                                         "border-radius: 4px; outline: none; }"));
    field_ = new QLineEdit(frame_);
    field_->setStyleSheet(QStringLiteral("QLineEdit { border: none; background: transparent; outline: none;}"));
    auto* row = new QHBoxLayout(frame_);
    row->setContentsMargins(XApplication::scaledX(5), 0, 0, 0);
    row->addWidget(field_, 0, Qt::AlignHCenter);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(frame_);

    // The popup has no parent, so it floats as its own window, and as a Qt::Popup it closes when
    // the user clicks outside it.
    popup_ = new QWidget(nullptr, Qt::Popup);
    calendar_ = new QCalendarWidget(popup_);
    calendar_->setGridVisible(false);
    calendar_->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    calendar_->setStyleSheet(QStringLiteral(
        "QCalendarWidget, QCalendarWidget QAbstractItemView, QCalendarWidget QToolButton { outline: none; }"
        "QCalendarWidget QAbstractItemView { selection-background-color: #2563EB; }"
        "QCalendarWidget QAbstractItemView::item:hover { background: #ff0000 !important; }"));
    auto* popupColumn = new QVBoxLayout(popup_);
    popupColumn->setContentsMargins(0, 0, 0, 0);
    popupColumn->addWidget(calendar_);

    field_->installEventFilter(this);
    connect(calendar_, &QCalendarWidget::clicked, this, &XDateEdit::onCalendarClicked);
}

XDateEdit::~XDateEdit()
{
    // The calendar's popup is a top-level window, not a child.
    delete popup_;
}

QDate XDateEdit::date() const
{
    // Empty text, or text using another layout such as dashes instead of slashes, gives an invalid
    // QDate.
    return QDate::fromString(field_->text(), dateFormat);
}

void XDateEdit::setDate(const QDate& date)
{
    field_->setText(date.toString(dateFormat));
    // Keeps the calendar in step with the text; unlike a calendar click, setDate does not emit
    // dateSelected.
    calendar_->setSelectedDate(date);
}

void XDateEdit::setReadOnly(bool readOnly)
{
    // Read-only blocks only typing: the event filter still catches presses and opens the calendar.
    field_->setReadOnly(readOnly);
}

bool XDateEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == field_ && event->type() == QEvent::MouseButtonPress) {
        // The frame's bottom-left corner is mapped to screen coordinates because the popup is a
        // top-level window.
        popup_->move(frame_->mapToGlobal(frame_->rect().bottomLeft()));
        popup_->resize(calendar_->sizeHint());
        popup_->show();
        // Re-reads the text on every opening, so typed changes are shown as the calendar's
        // selection.
        calendar_->setSelectedDate(QDate::fromString(field_->text(), dateFormat));
        // The press is consumed, so the line edit itself never receives it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void XDateEdit::onCalendarClicked(const QDate& date)
{
    field_->setText(date.toString(dateFormat));
    popup_->hide();
    emit dateSelected();
}
