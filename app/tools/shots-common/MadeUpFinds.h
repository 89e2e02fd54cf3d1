#pragma once
#include "FileBrowserModel.h"
#include "FileBrowserProxyModel.h"
#include "NotWholeFile.h"

#include <QListView>
#include <QVector>

class DocumentManager;
struct DocumentInfo;

// The found files of the results screenshots, fed through the model's intake:
// a small tree of a data volume and a card's photos in every data state
// (whole, guessed, cut, no data) under "DCIM". Returns once they are in.
void sendMadeUpFinds(DocumentManager& manager);

// The card's photos among the manager's files: one of each data state.
QVector<DocumentInfo*> cardFinds(DocumentManager& manager);

// The files of an export that are not whole, as the completion dialog lists
// them: every state, a found name that holds markup and a path too long for a line.
NotWholeFiles madeUpNotWholeFiles();

// The results list as the page draws it, with its model, sorting proxy and delegate.
struct MadeUpFileList {
    explicit MadeUpFileList(const QSize& size);

    QListView list;
    FileBrowserModel model;
    FileBrowserProxyModel proxy;
};
