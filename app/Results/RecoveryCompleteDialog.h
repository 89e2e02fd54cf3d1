#pragma once
#include "NotWholeFile.h"
#include "XDialog.h"

class QListWidget;
class XLabel;
class XPushButton;

// The end of an export: its outcome, the disks that went away (when any), every
// file that is not whole with what it lacks, "OK" and "Check Recovered Data",
// which opens the export folder.
class RecoveryCompleteDialog : public XDialog {
    Q_OBJECT
public:
    // The title follows the outcome: a stopped or partly failed export is
    // never called successful.
    enum Outcome { Succeeded = 0, Stopped = 1, Incomplete = 2 };

    // notWhole: files written from guessed or cut data, or not written for want of
    // data; counted in a line of their own and listed by path below the export folder.
    // notHandedOver: written files and folders that stayed root's, counted in a line.
    explicit RecoveryCompleteDialog(const QString& disconnectedDisks, QWidget* parent = nullptr,
                                    Outcome outcome = Succeeded, const NotWholeFiles& notWhole = {},
                                    int notHandedOver = 0);
    ~RecoveryCompleteDialog() override;

    static QString titleText(Outcome outcome);
    // The folder of the last export (it exists once a file was written there).
    static QString exportFolder();

    XLabel* titleLabelOfOutcome() const { return title_; }
    XLabel* warningLabel() const { return warning_; }
    XLabel* disksLabel() const { return disks_; }
    // Volumes whose files failed for a cause other than a disconnection, a line each.
    void setFailures(const QString& lines);
    XLabel* failuresLabel() const { return failures_; }
    XLabel* incompleteLabel() const { return incomplete_; }
    QListWidget* notWholeList() const { return notWholeList_; }
    // Files written from guessed or cut data.
    static QString incompleteText(int count);
    // Files not written for want of data, and the title when no file at all was written.
    XLabel* noDataLabel() const { return noData_; }
    static QString noDataText(int count);
    static QString nothingRecoveredText();
    XLabel* notHandedOverLabel() const { return notHandedOver_; }
    // A stopped or incomplete export: the files written of those chosen, and those not written.
    void setWrittenCounts(quint64 written, quint64 chosen);
    XLabel* writtenLabel() const { return written_; }
    static QString writtenText(quint64 written, quint64 notWritten);
    static QString notHandedOverText(int count);
    // One line of the list: the path and what the file lacks.
    static QString notWholeLine(const NotWholeFile& file);
    XPushButton* okButton() const { return okButton_; }
    XPushButton* checkButton() const { return checkButton_; }
    // The program that opens a folder on the desktop (xdg-open where there is one).
    void setFolderOpener(const QString& program) { opener_ = program; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void openExportFolder();
    // Every wrapped line shows whole: the dialog grows to their height.
    void fitLines();

    XLabel* title_ = nullptr;
    XLabel* warning_ = nullptr;
    XLabel* disks_ = nullptr;
    XLabel* failures_ = nullptr;
    XLabel* incomplete_ = nullptr;
    XLabel* noData_ = nullptr;
    XLabel* notHandedOver_ = nullptr;
    XLabel* written_ = nullptr;
    QListWidget* notWholeList_ = nullptr;
    XPushButton* checkButton_ = nullptr;
    XPushButton* okButton_ = nullptr;
    Outcome outcome_ = Succeeded;
    QString disconnectedDisks_;
    QString opener_;
};
