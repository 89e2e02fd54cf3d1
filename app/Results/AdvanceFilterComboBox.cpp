/*
 * A filter combo box with four checkable rows, one per exclusion bit (1, 2, 4, 8), and row gives
 * each row's icon and label. updateFilter collects the checked rows into a mask and a summary
 * through checkedRows and shows both on the face. Only when displayOnly is false does it pass the
 * mask to FileFilterManager.
 */
#include "AdvanceFilterComboBox.h"

#include "XApplication.h"
#include "FileFilterManager.h"
#include "XLabel.h"


AdvanceFilterDelegate::AdvanceFilterDelegate(QObject* parent)
    : CheckRowDelegate(QSize(225, 32), &AdvanceFilterComboBox::row, parent)
{
}

// Any value other than the four bits gives an empty row; for example, 3 has no row of its own.
FilterRow AdvanceFilterComboBox::row(int value)
{
    switch (value) {
    case 1: return {QStringLiteral("icon_txt@2x.png"), QObject::tr("Hide 0kb files")};
    case 2: return {QStringLiteral("icon_system@2x.png"), QObject::tr("Hide system files")};
    case 4: return {QStringLiteral("icon_temporary@2x.png"), QObject::tr("Hide temporary files")};
    case 8: return {QStringLiteral("icon_browser@2x.png"), QObject::tr("Hide browser cache")};
    default: return {};
    }
}

AdvanceFilterComboBox::AdvanceFilterComboBox(QWidget* parent)
    : FilterComboBox(parent, 225)
{
    setupFaceAndPopup(new AdvanceFilterDelegate, {1, 2, 4, 8}, -1);
    setResizesPopup(false);
    // The popup keeps a fixed 225 by 144 size, scaled, rather than following its content.
    popup()->setFixedSize(XApplication::scaledX(225), XApplication::scaledY(144));
    retranslateUi();
    finishConstruction();
}

void AdvanceFilterComboBox::retranslateUi()
{
    faceLabel()->setFontPointSize(10.5);
    // Passing true only redraws the face; the manager's exclusion flags stay as they were.
    updateFilter(true);
}

void AdvanceFilterComboBox::resetFilter()
{
    setAllRows(Qt::Unchecked);
    updateFilter(true);
}

void AdvanceFilterComboBox::updateFilter(bool displayOnly)
{
    quint32 mask = 0;
    QString summary;
    checkedRows(&AdvanceFilterComboBox::row, &mask, &summary);
    renderFace(tr("Advanced Filter"), summary, mask);
    if (!displayOnly)
        FileFilterManager::instance()->setExclusionFlags(mask);
}
