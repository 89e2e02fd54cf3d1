#pragma once
// What a delegate or a widget paints that no label holds: each text with the
// room it is given, so that the text-fit check of the screenshot tools lists a
// painted text cut short as it lists a label's.
#include <QString>
#include <QVector>

class QModelIndex;
class QStyleOptionViewItem;

struct PaintedText {
    QString text;
    // In pixels, at the font painting uses: width, or height for a text that
    // wraps or a line that must fit its band's height.
    int needed = 0;
    int available = 0;
};

class PaintedTextSource {
public:
    virtual ~PaintedTextSource() = default;
    virtual QVector<PaintedText> paintedTexts(const QStyleOptionViewItem& option, const QModelIndex& index) const = 0;
};

// A widget that paints its own texts, as it lays them out at its present size.
class PaintedWidgetTexts {
public:
    virtual ~PaintedWidgetTexts() = default;
    virtual QVector<PaintedText> paintedTexts() const = 0;
};
