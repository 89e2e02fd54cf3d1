/*
 * Opens links and folders through the desktop services or, when an opener program is given, by
 * starting that program with the folder as its argument, as the invoking user where there is one.
 * Failure is reported through a callback. The file also centres widgets on the primary screen.
 */
#include "DesktopHelpers.h"

#include "ProgramUser.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>

#include <unistd.h>

bool openLink(const QString& text, bool local)
{
    // TolerantMode accepts loosely written text, such as unescaped spaces, as a URL.
    return QDesktopServices::openUrl(local ? QUrl::fromLocalFile(text) : QUrl(text, QUrl::TolerantMode));
}

bool openFolderInExplorer(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

// On platforms other than X11 or Wayland the result is empty, and openFolderInFileManager then
// falls back to QDesktopServices; it is also empty when xdg-open is not on PATH.
QString defaultFolderOpener()
{
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("xcb") && !platform.startsWith(QLatin1String("wayland")))
        return QString();
    return QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
}

namespace {

// Started through pkexec, the program is root: the file manager it starts runs
// as the user who asked, in their session, or it would browse and write as root.
class UserProcess : public QProcess {
public:
    UserProcess(QObject* parent, ProgramUserSession session) : QProcess(parent), session_(std::move(session))
    {
        setProcessEnvironment(session_.environment);
    }

protected:
    // Runs in the child after the fork and before exec. _exit(127) ends the child at once rather
    // than letting the opener run as root.
    void setupChildProcess() override
    {
        if (!becomeProgramUser(session_))
            ::_exit(127);
    }

private:
    const ProgramUserSession session_;
};

}

void openFolderInFileManager(const QString& path, QObject* context, std::function<void()> failed,
                             const QString& opener)
{
    if (opener.isEmpty()) {
        if (!openFolderInExplorer(path))
            failed();
        return;
    }
    auto session = programUserSession();
    // Without an invoking user, a plain QProcess starts as the process's own user.
    QProcess* process = session ? new UserProcess(context, std::move(*session)) : new QProcess(context);
    process->setProgram(opener);
    process->setArguments({path});
    // Null devices keep the opener from reading the program's input or filling pipes nobody reads.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // Only FailedToStart is handled here, because crashes and exit codes arrive through finished.
    // Qt emits no finished after a failed start, so the process is deleted here.
    QObject::connect(process, &QProcess::errorOccurred, context, [process, failed](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        failed();
        process->deleteLater();
    });
    QObject::connect(process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), context,
                     [process, failed](int code, QProcess::ExitStatus status) {
                         // A crash or a nonzero exit counts as failure; the process is deleted
                         // either way. Both connections use context, so nothing is called after it
                         // is destroyed.
                         if (status != QProcess::NormalExit || code != 0)
                             failed();
                         process->deleteLater();
                     });
    process->start();
}

void centreOnScreen(QWidget* widget)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!widget || !screen)
        return;
    const QRect area = screen->availableGeometry();
    // For example, an available area of 0,0 1920x1040 and an 800x600 widget give a position of
    // (560, 220).
    widget->move(area.x() + (area.width() - widget->width()) / 2, area.y() + (area.height() - widget->height()) / 2);
}
