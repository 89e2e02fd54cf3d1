#pragma once
// The end of a scan or an export turned into its summary dialog or disk
// message. One handler per completion, used once; isSuccess decides the
// analytics event that follows. isRecovery tells an export (true) from a scan.
#include "NotWholeFile.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

template <typename... Args>
class RecoveryCompletionHandler {
public:
    virtual ~RecoveryCompletionHandler() = default;
    virtual void handle(bool isRecovery, Args... args) = 0;
    virtual bool isSuccess() const = 0;
};

template <typename... Args>
class SuccessHandler;
template <typename... Args>
class SourceDiskErrorHandler;
template <typename... Args>
class TargetDiskErrorHandler;

// The files of an export written and chosen, told where not all were written.
struct ExportCounts {
    quint64 written = 0;
    quint64 chosen = 0;
};

// An export without a failed file. After the user's Stop it reports the stop,
// with files that are not whole it names them, and written files that stayed
// root's (notHandedOver) are counted: none of these counts as a success.
template <>
class SuccessHandler<> : public RecoveryCompletionHandler<> {
public:
    explicit SuccessHandler(QWidget* parent, bool stopped = false, NotWholeFiles notWhole = {}, int notHandedOver = 0,
                            ExportCounts counts = {})
        : parent_(parent), stopped_(stopped), notWhole_(std::move(notWhole)), notHandedOver_(notHandedOver),
          counts_(counts)
    {
    }
    void handle(bool isRecovery) override;
    bool isSuccess() const override { return !stopped_ && notWhole_.isEmpty() && notHandedOver_ == 0; }

private:
    QPointer<QWidget> parent_;
    bool stopped_;
    NotWholeFiles notWhole_;
    int notHandedOver_;
    ExportCounts counts_;
};

// A scan that ended normally: (total bytes, file count) found.
template <>
class SuccessHandler<const quint64&, const quint64&> : public RecoveryCompletionHandler<const quint64&, const quint64&> {
public:
    explicit SuccessHandler(QWidget* parent) : parent_(parent) {}
    void handle(bool isRecovery, const quint64& totalBytes, const quint64& fileCount) override;
    bool isSuccess() const override { return true; }

private:
    QPointer<QWidget> parent_;
};

// An export that could not read some files: (totalErrorCount, description). With
// anyGone the description's first line names the lost disks; every other line is a
// volume that failed for a cause of its own. One lost disk alone is a message of its
// own, unless files that are not whole must be named or files that stayed root's counted.
template <>
class SourceDiskErrorHandler<const int&, const QString&> : public RecoveryCompletionHandler<const int&, const QString&> {
public:
    explicit SourceDiskErrorHandler(QWidget* parent, NotWholeFiles notWhole = {}, int notHandedOver = 0,
                                    bool anyGone = true, ExportCounts counts = {})
        : parent_(parent), notWhole_(std::move(notWhole)), notHandedOver_(notHandedOver), anyGone_(anyGone),
          counts_(counts)
    {
    }
    void handle(bool isRecovery, const int& totalErrorCount, const QString& description) override;
    bool isSuccess() const override { return false; }

private:
    QPointer<QWidget> parent_;
    NotWholeFiles notWhole_;
    int notHandedOver_;
    bool anyGone_;
    ExportCounts counts_;
};

// A scan that lost disks or failed on volumes: (totalErrorCount, description, total
// bytes, file count), the description as above.
template <>
class SourceDiskErrorHandler<const int&, const QString&, const quint64&, const quint64&>
    : public RecoveryCompletionHandler<const int&, const QString&, const quint64&, const quint64&> {
public:
    explicit SourceDiskErrorHandler(QWidget* parent, bool anyGone = true) : parent_(parent), anyGone_(anyGone) {}
    void handle(bool isRecovery, const int& totalErrorCount, const QString& description, const quint64& totalBytes,
                const quint64& fileCount) override;
    bool isSuccess() const override { return false; }

private:
    QPointer<QWidget> parent_;
    bool anyGone_;
};

// The export disk went away, or is full: (description, totalErrorCount). A full one
// is named, with the files written into the export folder before it filled. Files
// already written that stayed root's (notHandedOver) are counted in the message.
template <>
class TargetDiskErrorHandler<const QString&, const int&> : public RecoveryCompletionHandler<const QString&, const int&> {
public:
    explicit TargetDiskErrorHandler(QWidget* parent, bool full = false, int notHandedOver = 0,
                                    quint64 writtenFiles = 0)
        : parent_(parent), full_(full), notHandedOver_(notHandedOver), writtenFiles_(writtenFiles)
    {
    }
    void handle(bool isRecovery, const QString& description, const int& totalErrorCount) override;
    bool isSuccess() const override { return false; }

private:
    QPointer<QWidget> parent_;
    bool full_;
    int notHandedOver_;
    quint64 writtenFiles_;
};

// The handler an errorType (0 none, 1 source disk, 2 target disk, 3 target full,
// 4 source volumes failed for other causes, 5 files the export folder refused) picks,
// run to its end; the completion's success, or none (no dialog) for another errorType.
// notHandedOver: the written files and folders that stayed root's; writtenFiles:
// the files the export's writers wrote, named when the export disk filled up;
// chosenFiles: the files the export was given (0 unknown): a stopped or
// incomplete export says how many were written and how many not.
std::optional<bool> handleRecoveryCompletion(QWidget* parent, int errorType, const QString& description,
                                             int totalErrorCount, bool stopped, const NotWholeFiles& notWhole = {},
                                             int notHandedOver = 0, quint64 writtenFiles = 0,
                                             quint64 chosenFiles = 0);
std::optional<bool> handleScanCompletion(QWidget* parent, int errorType, const QString& description,
                                         int totalErrorCount, quint64 totalBytes, quint64 fileCount);

QString sourceDiskDisconnectedText();
QString targetDiskDisconnectedText();
QString targetDiskFullText();
QString targetDiskFullText(const QString& folder, quint64 writtenFiles);
