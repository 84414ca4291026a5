/*
 * Finds which desktop files belong to running processes by comparing two sets of keys: program
 * names and paths from Exec lines, and the same taken from each process's exe link and first
 * argument. `refresh` hands copies of its inputs to a worker, which runs the scanner and queues
 * the result back to `takeIn`, where the index, watches and published set are replaced.
 * `m_scanning` keeps scans from overlapping, and a request made meanwhile is remembered in
 * `m_again`. Folder events only mark the index stale, so the next scan reads the desktop files
 * again.
 */
#include "RunningApps.h"

#include "FolderWatcher.h"
#include "RegularFile.h"
#include "WorkerPool.h"

#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <QThreadPool>

#include <sys/inotify.h>
#include <unistd.h>
#include <utility>

namespace {

/// Programs that start other programs: matching on them would mark every app they launch.
const QSet<QString> launchers = {
    QStringLiteral("flatpak"),    QStringLiteral("snap"),    QStringLiteral("sh"),
    QStringLiteral("bash"),       QStringLiteral("python3"), QStringLiteral("python"),
    QStringLiteral("perl"),       QStringLiteral("java"),    QStringLiteral("gtk-launch"),
    QStringLiteral("xdg-open"),   QStringLiteral("gio"),     QStringLiteral("wine"),
    QStringLiteral("kioclient5"), QStringLiteral("kde-open")};

// Splits an Exec value at unquoted spaces; a backslash escapes only inside quotes. `"/opt/My
// App/run" %U` gives `/opt/My App/run` and `%U`. `any` records that quotes were seen, so `""`
// still yields an empty token.
QStringList splitExec(const QString& exec)
{
    QStringList tokens;
    QString current;
    bool quoted = false;
    bool any = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (quoted && c == QLatin1Char('\\') && i + 1 < exec.size()) {
            current.append(exec.at(++i));
        } else if (c == QLatin1Char('"')) {
            quoted = !quoted;
            any = true;
        } else if (c.isSpace() && !quoted) {
            if (any || !current.isEmpty())
                tokens.append(current);
            current.clear();
            any = false;
        } else {
            current.append(c);
        }
    }
    if (any || !current.isEmpty())
        tokens.append(current);
    return tokens;
}

/// The keys of a desktop file's [Desktop Entry] group, values as written.
QHash<QString, QString> desktopEntry(const QString& path)
{
    QHash<QString, QString> entry;
    // Any name in an applications folder may be a FIFO: regular files only.
    const auto data = RegularFile::readHead(path, 256 * 1024);
    if (!data)
        return entry;
    bool inGroup = false;
    for (const QByteArray& raw : data->split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Skips lines outside the group, comments, and lines with no key before the equals sign.
        // Only the first equals sign splits, so `Exec=env A=1 foo` keeps `env A=1 foo` as its
        // value.
        if (!inGroup || equals <= 0 || line.startsWith(QLatin1Char('#')))
            continue;
        const QString key = line.left(equals).trimmed();
        // The first occurrence of a repeated key wins.
        if (!entry.contains(key))
            entry.insert(key, line.mid(equals + 1).trimmed());
    }
    return entry;
}

} // namespace

RunningApps::RunningApps(QString procRoot, QStringList applicationFolders, Scanner scanner,
                         QObject* parent)
    : QObject(parent), m_procRoot(std::move(procRoot)),
      m_applicationFolders(std::move(applicationFolders)), m_scanner(std::move(scanner))
{
    if (m_applicationFolders.isEmpty())
        m_applicationFolders =
            QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    m_timer.setInterval(intervalMs);
    m_timer.setTimerType(Qt::CoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, &RunningApps::refresh);
    // Each `start` begins the 500 ms wait anew, so the files are read once after the last event of
    // a burst.
    m_reindex.setSingleShot(true);
    m_reindex.setInterval(500);
    connect(&m_reindex, &QTimer::timeout, this, &RunningApps::refresh);
}

RunningApps::~RunningApps()
{
    // The shared instance ends at exit, after the application object took the watcher with it.
    if (m_watcher)
        watchFolders({});
}

void RunningApps::watchFolders(const QStringList& folders)
{
    // The new watches are added before the old ones go, so a folder in both stays watched.
    const QList<int> old = std::exchange(m_watches, {});
    const uint32_t mask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE |
                          IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
    // The callback may outlive this object inside the watcher, so it holds a guarded pointer
    // instead of `this`.
    const QPointer<RunningApps> self(this);
    m_watcher = &FolderWatcher::shared();
    for (const QString& folder : folders) {
        const int token = m_watcher->add(folder, mask, [self](uint32_t) {
            if (self)
                self->foldersChanged();
        });
        // Token 0 stands for no watch and is not kept, so the later removal loop sees only real
        // tokens.
        if (token != 0)
            m_watches.append(token);
    }
    for (int token : old)
        m_watcher->remove(token);
}

void RunningApps::foldersChanged()
{
    m_indexStale = true;
    // Held: read again soon. Not held: the next `retain` reads them.
    if (m_refs > 0)
        m_reindex.start();
}

RunningApps& RunningApps::shared()
{
    static RunningApps apps;
    return apps;
}

void RunningApps::retain()
{
    // Only the first holder starts a scan and the timer; later ones share the set already there.
    if (m_refs++ == 0) {
        refresh();
        m_timer.start();
    }
}

void RunningApps::release()
{
    // A surplus release is ignored, which keeps the count from going below zero and spoiling the
    // next `retain`.
    if (m_refs == 0)
        return;
    if (--m_refs == 0)
        m_timer.stop();
}

QString RunningApps::execProgram(const QString& exec)
{
    QStringList tokens = splitExec(exec);
    // "env A=1 B=2 program": the program is what runs.
    if (!tokens.isEmpty() && QFileInfo(tokens.first()).fileName() == QLatin1String("env")) {
        tokens.removeFirst();
        // Options of env are dropped like its assignments: `env -i A=1 /usr/bin/foo --x` leaves
        // `/usr/bin/foo` first.
        while (!tokens.isEmpty() && (tokens.first().contains(QLatin1Char('=')) ||
                                     tokens.first().startsWith(QLatin1Char('-'))))
            tokens.removeFirst();
    }
    if (tokens.isEmpty())
        return {};
    const QString program = tokens.first();
    // A leading percent sign marks a field code such as `%U`, which is an argument and not a
    // program.
    if (program.startsWith(QLatin1Char('%')) || launchers.contains(QFileInfo(program).fileName()))
        return {};
    return program;
}

RunningApps::Scan RunningApps::scan(const QString& procRoot,
                                   const QStringList& applicationFolders,
                                   const std::optional<Index>& index)
{
    Scan out;
    if (!index) {
        Index byProgram;
        for (const QString& folder : applicationFolders) {
            if (!QFileInfo(folder).isDir())
                continue;
            // An inotify watch covers one folder and not those below it, so each subfolder is
            // listed as well.
            out.folders << folder;
            QDirIterator folders(folder, QDir::Dirs | QDir::NoDotAndDotDot,
                                 QDirIterator::Subdirectories);
            while (folders.hasNext())
                out.folders << folders.next();
        }
        for (const QString& folder : applicationFolders) {
            QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                const QHash<QString, QString> entry = desktopEntry(path);
                if (entry.value(QStringLiteral("Type")) != QLatin1String("Application"))
                    continue;
                const QString exec = entry.value(QStringLiteral("Exec"));
                const QString program = execProgram(exec);
                if (program.isEmpty())
                    continue;
                const QString standardised = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
                // Each desktop file is filed under the program's base name and, where known, its
                // full path. `Exec=foo %U` goes under `foo` and under the resolved path of the
                // `foo` found in PATH. Symbolic links are resolved for that lookup because the exe
                // link of a process names the real file.
                byProgram[QFileInfo(program).fileName()].append(standardised);
                if (QFileInfo(program).isAbsolute())
                    byProgram[QDir::cleanPath(program)].append(standardised);
                else if (const QString found = QStandardPaths::findExecutable(program);
                         !found.isEmpty())
                    byProgram[QFileInfo(found).canonicalFilePath()].append(standardised);
            }
        }
        out.index = std::move(byProgram);
    }
    // Refers to the caller's index or to the fresh one already moved into `out`; the local map
    // filled above is empty of use by now.
    const Index& byProgram = index ? *index : *out.index;

    const uint me = ::getuid();
    const QDir proc(procRoot);
    for (const QString& pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // Process folders have purely numeric names; other entries of the process root are
        // skipped.
        bool numeric = false;
        pid.toLongLong(&numeric);
        if (!numeric)
            continue;
        const QFileInfo folder(proc.filePath(pid));
        if (folder.ownerId() != me)
            continue;
        QStringList keys;
        // The link target is empty when it cannot be read; the process can then still match
        // through its command line.
        const QString exe = QFileInfo(folder.filePath() + QStringLiteral("/exe")).symLinkTarget();
        if (!exe.isEmpty()) {
            // A replaced binary shows as "path (deleted)".
            QString target = exe;
            if (target.endsWith(QLatin1String(" (deleted)")))
                target.chop(10);
            keys << QDir::cleanPath(target) << QFileInfo(target).fileName();
        }
        QFile cmdline(folder.filePath() + QStringLiteral("/cmdline"));
        if (cmdline.open(QIODevice::ReadOnly)) {
            // Arguments are separated by zero bytes, so `/usr/bin/foo`, zero, `--bar` gives the
            // key `foo`. Kernel threads have an empty command line and add no key.
            const QByteArray first = cmdline.read(4096).split('\0').value(0);
            if (!first.isEmpty())
                keys << QFileInfo(QString::fromLocal8Bit(first)).fileName();
        }
        for (const QString& key : keys) {
            // The launcher test is needed here as well, since a process may itself be a shell or
            // interpreter. Several keys or processes can lead to the same desktop file; the set
            // keeps it once.
            if (launchers.contains(key))
                continue;
            for (const QString& desktop : byProgram.value(key))
                out.paths.insert(desktop);
        }
    }
    return out;
}

void RunningApps::refresh()
{
    // A request during a scan is not lost: `takeIn` starts one more scan, however many requests
    // came in.
    if (m_scanning) {
        m_again = true;
        return;
    }
    m_scanning = true;
    m_again = false;
    // An absent index tells the scanner to read the desktop files; otherwise it gets the current
    // one and looks only at processes.
    std::optional<Index> index;
    if (!m_indexStale)
        index = m_byProgram;
    // A folder change noticed while this scan reads them marks the index stale again.
    m_indexStale = false;
    const QPointer<RunningApps> self(this);
    WorkerPool::shared().start(
        [self, scanner = m_scanner, procRoot = m_procRoot, folders = m_applicationFolders,
         index = std::move(index)] {
            Scan result = scanner(procRoot, folders, index);
            QMetaObject::invokeMethod(
                self, [self, result = std::move(result)]() mutable {
                    if (self)
                        self->takeIn(std::move(result));
                },
                Qt::QueuedConnection);
        });
}

void RunningApps::takeIn(Scan result)
{
    // Must be cleared before the `refresh` below, which would otherwise only set `m_again` once
    // more.
    m_scanning = false;
    if (result.index) {
        m_byProgram = std::move(*result.index);
        ++m_indexReads;
        watchFolders(result.folders);
    }
    const bool changed = result.paths != m_paths;
    if (changed)
        m_paths = std::move(result.paths);
    // The follow-up scan starts before the signals go out, so a `scanned` listener that checks
    // `m_scanning` sees that work is still under way.
    if (m_again)
        refresh();
    if (changed)
        Q_EMIT pathsChanged();
    Q_EMIT scanned();
}

void RunningApps::waitIdle()
{
    // Loops because a follow-up scan may have begun by the time `scanned` arrives. The nested
    // event loop is what delivers the queued `takeIn`; simply blocking the thread would wait
    // forever.
    while (m_scanning) {
        QEventLoop loop;
        connect(this, &RunningApps::scanned, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
}
