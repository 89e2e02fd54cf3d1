/*
 * A side panel that puts a two-button mode bar above a FileSystemPathTreeView, and passes most of
 * its public calls straight through to that tree. The buttons act as an exclusive pair: a click
 * ticks only that button, sets the tree's view mode (1 from the first button, 2 from the second)
 * and clears the tree's selection. A TreeEventBatcher on the document manager feeds batches of
 * node events into the tree's model. After the batcher starts watching, the model catches up on
 * the nodes that already exist. The tree's itemSelectedChanged signal is re-emitted as the panel's
 * own.
 */
#include "FileSystemPathNavigato.h"

#include "XApplication.h"
#include "FileSystemPathTreeModel.h"
#include "FileSystemPathTreeView.h"
#include "TreeEventBatcher.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

// The widgets here are owned by Qt parenting. Only the event batcher is owned through the
// unique_ptr, so its lifetime can be ended on purpose in the destructor.
struct FileSystemPathNavigato::Private {
    QPushButton* pathButton = nullptr;
    QPushButton* typeButton = nullptr;
    FileSystemPathTreeView* tree = nullptr;
    std::unique_ptr<TreeEventBatcher> events;
};

namespace {

// One sheet serves both mode buttons. A checked button gets the same blue look as a pressed one,
// and that is what shows the current mode.
const char* buttonStyle = "QPushButton {background: transparent; color: #09244B; border: none; border-radius: 4px; "
                          "outline: none;}"
                          "QPushButton:pressed, QPushButton:checked {background: #2563EB; color: white; border: none;}"
                          "QPushButton:disabled {background-color: #D7D7D7; color: #B6B6B6;}";

} // namespace

FileSystemPathNavigato::FileSystemPathNavigato(DocumentManager* manager, QWidget* parent)
    : QWidget(parent), d(std::make_unique<Private>())
{
    setMinimumWidth(XApplication::scaledX(266));
    d->tree = new FileSystemPathTreeView(manager, this);
    auto* bar = new QWidget(this);
    bar->setFixedSize(XApplication::scaledX(234), XApplication::scaledY(41));
    bar->setStyleSheet(QStringLiteral(
        "QWidget {border: 1px solid #F1F5F9; border-radius: 8px; background-color: #F8FAFC;}"));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(XApplication::scaledX(10), 0, XApplication::scaledX(10), 0);
    barLayout->setSpacing(XApplication::scaledX(8));
    QFont font = this->font();
    font.setPointSize(12);
    font.setWeight(QFont::Normal);
    // Both buttons are built in one loop through pointers to the Private fields. Each field gets
    // its own checkable, same-sized button, added to the bar in this order.
    for (QPushButton** button : {&d->pathButton, &d->typeButton}) {
        *button = new QPushButton(bar);
        (*button)->setCheckable(true);
        (*button)->setFixedSize(XApplication::scaledX(103), XApplication::scaledY(33));
        (*button)->setFont(font);
        (*button)->setStyleSheet(QString::fromLatin1(buttonStyle));
        barLayout->addWidget(*button);
    }
    // Only the path button is shown as active at start. The tree's own starting mode is not set
    // here.
    d->pathButton->setChecked(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(XApplication::scaledX(16), XApplication::scaledY(16), XApplication::scaledX(16),
                               XApplication::scaledY(10));
    layout->setSpacing(XApplication::scaledY(12));
    layout->addWidget(bar);
    layout->addWidget(d->tree);

    connect(d->tree, &FileSystemPathTreeView::itemSelectedChanged, this, &FileSystemPathNavigato::itemSelectedChanged);
    // The lambda keeps the pair exclusive. Passing nullptr with true to selectItem clears the tree
    // selection and lets listeners hear that it was cleared.
    auto switchTo = [this](int mode) {
        d->pathButton->setChecked(mode == 1);
        d->typeButton->setChecked(mode == 2);
        d->tree->setViewMode(mode);
        d->tree->selectItem(nullptr, true);
    };
    // Clicking a button that is already checked would untick it, but switchTo ticks it again, so
    // one button always stays checked after a click.
    connect(d->pathButton, &QPushButton::clicked, this, [switchTo] { switchTo(1); });
    connect(d->typeButton, &QPushButton::clicked, this, [switchTo] { switchTo(2); });
    // retranslate writes the button texts, so it must run after both buttons exist.
    retranslate();

    // The observer first, then the catch-up: a node made in between is reported
    // twice and added once, and none is lost.
    FileSystemPathTreeModel* model = d->tree->model();
    // The callback walks each batch in order. It gathers created nodes and hands them to the model
    // before each visibility change, so a node is always added before the model hears it changed.
    // Whatever is left is flushed at the end, which may be an empty vector.
    d->events = std::make_unique<TreeEventBatcher>(manager, [model](const QVector<TreeEvent>& events) {
        QVector<FileTreeNode*> created;
        for (const TreeEvent& e : events) {
            if (e.type == FileTreeNodeEventType::NodeCreated) {
                created.append(e.node);
            } else if (e.type == FileTreeNodeEventType::NodeVisible) {
                model->onNodesCreated(created);
                created.clear();
                model->onNodeChanged(e.node);
            }
        }
        model->onNodesCreated(created);
    });
    d->events->watchAll();
    model->addExistingNodes();
}

FileSystemPathNavigato::~FileSystemPathNavigato()
{
    // Drops the batcher, and with it the callback that holds the tree model pointer, at the very
    // start of teardown. This happens before the child tree and its model go away in the QWidget
    // base destructor.
    d->events.reset();
}

void FileSystemPathNavigato::retranslate()
{
    d->pathButton->setText(tr("File Path"));
    d->typeButton->setText(tr("File Type"));
}

void FileSystemPathNavigato::changeEvent(QEvent* event)
{
    // Only a language change refreshes the texts; every event still reaches the base class.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

QString FileSystemPathNavigato::currentPath() const { return d->tree->currentPath(); }
void FileSystemPathNavigato::selectPath(const QString& path, bool emitSignal) { d->tree->selectPath(path, emitSignal); }
void FileSystemPathNavigato::selectItem(void* item, bool emitSignal) { d->tree->selectItem(item, emitSignal); }
int FileSystemPathNavigato::viewMode() const { return d->tree->viewMode(); }
void FileSystemPathNavigato::refilter() { d->tree->refilter(); }
void FileSystemPathNavigato::collapseAllAndClear() { d->tree->collapseAllAndClear(); }
void FileSystemPathNavigato::repaintTree() { d->tree->repaintTree(); }
void FileSystemPathNavigato::freeze() { d->tree->freeze(); }
FileSystemPathTreeView* FileSystemPathNavigato::tree() const { return d->tree; }
QPushButton* FileSystemPathNavigato::pathButton() const { return d->pathButton; }
QPushButton* FileSystemPathNavigato::typeButton() const { return d->typeButton; }
// Pushes the batcher's pending events through now instead of waiting for its next batch.
void FileSystemPathNavigato::flushTreeEvents() { d->events->flushAll(); }

// Bit 1 wins over bit 2, so a mode of 3 ticks the path button. A mode with neither bit leaves both
// buttons as they are. Unlike a button click, this keeps the current selection and passes the
// whole mode value to the tree.
void FileSystemPathNavigato::setViewMode(int mode)
{
    if (mode & 1) {
        d->pathButton->setChecked(true);
        d->typeButton->setChecked(false);
    } else if (mode & 2) {
        d->typeButton->setChecked(true);
        d->pathButton->setChecked(false);
    }
    d->tree->setViewMode(mode);
}
