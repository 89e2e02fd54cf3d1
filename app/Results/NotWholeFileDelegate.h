#pragma once
#include "PaintedTexts.h"

#include <QStyledItemDelegate>

// A line of the completion dialog's list of files that are not whole: the
// path, cut in its middle when long, then what the file lacks, always whole.
class NotWholeFileDelegate : public QStyledItemDelegate, public PaintedTextSource {
    Q_OBJECT
public:
    // The roles of an item: its path and its FileDataState.
    enum Role { PathRole = Qt::UserRole + 1, DataStateRole };

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // As wide as the state with the least of the path: the list cuts paths,
    // it does not scroll sideways.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The line as painted in the room the list shows of it, and its height.
    QVector<PaintedText> paintedTexts(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // The option with the line to paint in its text, and the text's area within the room the style keeps.
    QRect layoutLine(QStyleOptionViewItem& option, const QModelIndex& index) const;
};
