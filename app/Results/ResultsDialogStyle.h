#pragma once
// The looks the results page's dialogs share: the light button (white, blue
// outline), the strong button (filled blue), a centred line of text and the
// column of a message dialog under its picture.
#include <QString>

#include <initializer_list>

class QColor;
class QLabel;
class QVBoxLayout;
class QWidget;
class XLabel;
class XPushButton;

void applyLightButtonStyle(XPushButton* button, double height);
void applyStrongButtonStyle(XPushButton* button, double height);
XLabel* centredTextLine(QWidget* parent, double pointSize, bool bold, const QColor& colour, const QString& text);
// The content's column, its picture centred at the top (pictureSize design
// pixels square) and `gap` below it; margins 30 but for the right one.
// Wrapped labels get the height they need at the width the dialog lays them
// out, and the dialog the height its layout then needs (within its least and
// greatest height). Called from the dialog's show and resize events.
void fitWrappedLabels(QWidget* dialog, std::initializer_list<QLabel*> labels);
QVBoxLayout* pictureColumn(QWidget* content, const QString& picture, double pictureSize = 100, double gap = 8,
                           double rightMargin = 30);
