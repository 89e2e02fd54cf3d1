#pragma once
#include "PaintedTexts.h"

#include <QStyledItemDelegate>

// One row of the information panel: the label over the value, as rich text.
class RecoverFileInfoPanelProviderDelegate : public QStyledItemDelegate, public PaintedTextSource {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Rows 0 to 4: name, date, type, size, path; then the data state of a file that is not whole.
    enum : int { StateRow = 5 };

    // Found names and paths come from the disk: escaped, so they show as text.
    static QString formatRow(int kind, const QString& value);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Each row's text wraps: the height it needs at the row's width.
    QVector<PaintedText> paintedTexts(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
