// A queued signal of ours hands the receiving thread a copy of a results
// vector, made by the type's metatype helper, which the suppressions name.
// The sending thread goes on writing a file it handed over, with no lock: the
// race with the receiving slot's read must be reported with the options and
// suppressions the Qt tests run with, or those lines hide more than Qt's own
// hand-over of the copy. (Without those lines the hand-over itself is reported
// first, at times: the canary also sees that they still name the helper.)
#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>
#include <QVector>

// Named as the program's own, so that the metatype helper instantiated here
// is the one the suppression line names.
struct DocumentInfo {
    int size = 0;
};
Q_DECLARE_METATYPE(DocumentInfo*)

namespace {

class Sender : public QObject {
    Q_OBJECT
signals:
    void found(const QVector<DocumentInfo*>& files);
};

class Receiver : public QObject {
    Q_OBJECT
public:
    explicit Receiver(QSemaphore& read) : read(read) {}
    int seen = 0;

public slots:
    void take(const QVector<DocumentInfo*>& files)
    {
        seen = files.first()->size;
        read.release();
        QCoreApplication::quit();
    }

private:
    QSemaphore& read;
};

// Sends the files, writes one of them once more and waits until the slot read
// it: the thread's end, which TSan would take as ordering the write before the
// read, comes only after.
class Worker : public QThread {
public:
    Worker(Sender& sender, const QVector<DocumentInfo*>& files, QSemaphore& read)
        : sender(sender), files(files), read(read)
    {
    }

protected:
    void run() override
    {
        emit sender.found(files);
        files.first()->size = 1;
        read.acquire();
    }

private:
    Sender& sender;
    const QVector<DocumentInfo*>& files;
    QSemaphore& read;
};

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    qRegisterMetaType<QVector<DocumentInfo*>>("QVector<DocumentInfo*>");
    // Made before the sending thread starts: only its write after the signal races.
    DocumentInfo file;
    const QVector<DocumentInfo*> files{&file};
    // Qt's own semaphore, which TSan does not see: it orders nothing in its eyes.
    QSemaphore read;
    Sender sender;
    Receiver receiver(read);
    QObject::connect(&sender, &Sender::found, &receiver, &Receiver::take, Qt::QueuedConnection);
    Worker worker(sender, files, read);
    worker.start();
    app.exec();
    worker.wait();
    return 0;
}

#include "TsanQueuedCopyCanary.moc"
