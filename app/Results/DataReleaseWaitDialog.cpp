/*
 * A fixed-size wait dialog without a title bar, shown while data is released. It stacks a centred
 * icon, a bold message and a looping loading animation. It has nothing beyond its constructor, so
 * nothing in it updates or closes it.
 */
#include "DataReleaseWaitDialog.h"

#include "XApplication.h"
#include "XImageBox.h"
#include "XLabel.h"

#include <QLabel>
#include <QMovie>
#include <QVBoxLayout>

DataReleaseWaitDialog::DataReleaseWaitDialog(QWidget* parent) : XDialog(parent)
{
    setFixedSize(XApplication::scaledX(584), XApplication::scaledY(313));
    setTitleBarVisible(false);
    QWidget* content = contentWidget();

    auto* icon = new XImageBox(content);
    icon->setFixedSize(XApplication::scaledX(62), XApplication::scaledY(62));
    icon->setImageFile(QStringLiteral(":/images/home_icon_64@2x.png"), true);

    auto* text = new XLabel(content);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    text->setFontPointSizeAndBold(13.5, true);
    text->setTextColor(QColor("#0F172A"));
    text->setFixedWidth(XApplication::scaledX(500));
    text->setText(tr("Releasing data, please wait..."));

    auto* animation = new QLabel(content);
    animation->setAlignment(Qt::AlignCenter);
    // The movie is parented to its label and started at once, so it plays from the first show.
    auto* movie = new QMovie(QStringLiteral(":/images/loading@2x.gif"), QByteArray(), animation);
    movie->setScaledSize(QSize(XApplication::scaledX(52), XApplication::scaledY(52)));
    animation->setMovie(movie);
    movie->start();

    auto* layout = new QVBoxLayout(content);
    // Scaled margins of 50 above and 40 below frame the column inside the 313-high dialog.
    layout->setContentsMargins(XApplication::scaledX(10), XApplication::scaledY(50), XApplication::scaledX(10),
                               XApplication::scaledY(40));
    layout->setSpacing(0);
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    layout->addSpacing(XApplication::scaledY(24));
    layout->addWidget(text, 0, Qt::AlignHCenter);
    // The stretch pushes the animation down to the bottom margin, while the icon and text stay at
    // the top.
    layout->addStretch();
    layout->addWidget(animation, 0, Qt::AlignHCenter);
}

DataReleaseWaitDialog::~DataReleaseWaitDialog() = default;
