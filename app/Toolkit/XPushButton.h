/*
 * Declares a QAbstractButton subclass whose setters pick a paint mode and fill four-entry state
 * lists, with all its state kept in a private struct behind d.
 */
#pragma once

#include <QAbstractButton>
#include <QGradient>
#include <QVector>
#include <memory>

// The program's push button: paints itself from per-state colours, images,
// an icon with text or gradients. State lists run normal, hover, pressed, disabled.
class XPushButton : public QAbstractButton
{
    Q_OBJECT
    // Where the text is painted: read by the screenshot tools' text-fit check.
    Q_PROPERTY(QRect textArea READ textArea)
public:
    // ColorMode is the default; each other mode is set by its own setter, with setIcon giving
    // IconTextMode and setGradients giving GradientMode.
    enum PaintMode {
        ColorMode = 0,
        PixmapMode = 1,
        HoverPixmapMode = 2,
        StatePixmapMode = 3,
        AllStatePixmapMode = 4,
        IconTextMode = 5,
        GradientMode = 6,
    };

    explicit XPushButton(QWidget* parent = nullptr);
    ~XPushButton() override;

    void setBackgroundColor(const QColor& color);
    // Takes up to four colours; it also copies the result into the border list.
    void setBackgroundColors(const QVector<QColor>& colors);
    void setBorderColor(const QColor& color);
    void setBorderColors(const QVector<QColor>& colors);
    void setTextColor(const QColor& color);
    void setTextColors(const QVector<QColor>& colors);
    void setBorderWidth(double width);
    void setRadius(double radius);
    void setFontBold(bool bold);
    void setFontPointSize(double pointSize);
    void setText(const QString& text);

    void setPixmap(const QString& normal);
    void setHoverPixmaps(const QString& normal, const QString& hover, bool fillBackground);
    void setStatePixmaps(const QString& normal, const QString& hover, const QString& pressed);
    void setAllStatePixmaps(const QString& normal, const QString& hover, const QString& pressed,
                            const QString& disabled);
    // A margin or spacing of 0 keeps the current value; an iconPosition other than AlignRight or
    // AlignTop lays out as left.
    void setIcon(const QString& path, const QSize& iconSize = QSize(20, 20),
                 int iconPosition = Qt::AlignLeft, int margin = 0, int spacing = 0);
    void setGradients(const QVector<QGradient>& gradients);
    // Rescales the normal, hover, pressed and disabled images only.
    void scalePixmaps(const QSize& size, Qt::AspectRatioMode aspectMode,
                      Qt::TransformationMode transformMode);
    // 0 is normal, 1 hover, 2 pressed.
    void setButtonState(int state);

    PaintMode paintMode() const;
    QVector<QColor> backgroundColors() const;
    QVector<QColor> textColors() const;
    QVector<QColor> borderColors() const;
    double borderWidth() const;
    double radius() const;
    int iconMargin() const;
    int iconSpacing() const;
    QVector<QGradient> gradients() const;
    // The hover flag that enterEvent, leaveEvent and setButtonState keep.
    bool isHovered() const;

    // Text width plus padding, never below the minimum size.
    QSize sizeHint() const override;

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // The text's rectangle and alignment as painting lays them out.
    QRect textArea(int* alignment = nullptr) const;

private:
    struct Private;
    // Owned here and freed with the button.
    std::unique_ptr<Private> d;
};
