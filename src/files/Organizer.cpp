/*
 * Turns folder changes into file moves. A change in a watched folder restarts that folder's
 * debounce timer, and its timeout hands the model's entries to organize, which plans the moves
 * first and then carries them out. A destination on the same volume is reached by a move on the
 * main thread; a copy to another volume is posted to the worker, which reports back through the
 * application object. Both ways end in record, whose log undo works from. The log, the in-flight
 * paths and the last sizes are touched here on the main thread only, so worker jobs capture copies
 * and dereference the Organizer only after hopping back.
 */
#include "Organizer.h"

#include "DirectoryListing.h"
#include "DirectoryModel.h"
#include "FileClassification.h"
#include "FileTransfer.h"
#include "OrganizerReadiness.h"
#include "OrganizerRuleCheck.h"
#include "SerialQueue.h"

#include <QDir>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <algorithm>

namespace {

OrganizerRule makeTemplate(const char* name, const char* source, QList<FileKind> kinds,
                           const char* destination)
{
    OrganizerRule rule;
    rule.name = QString::fromUtf8(name);
    // A template moves nothing until it is enabled. Its "~" paths stay as written, since resolve
    // expands them at each use.
    rule.enabled = false;
    rule.sourcePath = QString::fromUtf8(source);
    rule.match.kinds = std::move(kinds);
    rule.destinationPath = QString::fromUtf8(destination);
    return rule;
}

/// The path with symbolic links resolved where it exists, else only cleaned.
QString canonical(const QString& path)
{
    // canonicalFilePath is empty for a path that does not exist, such as a destination folder not
    // yet created; the cleaned path still allows a comparison.
    const QString resolved = QFileInfo(path).canonicalFilePath();
    return resolved.isEmpty() ? QDir::cleanPath(path) : resolved;
}

QString parentOf(const QString& path) { return QFileInfo(path).absolutePath(); }

} // namespace

Organizer::Organizer(std::function<QList<OrganizerRule>()> rules, QObject* parent)
    : QObject(parent), m_rules(std::move(rules)),
      m_cancel(std::make_shared<std::atomic<bool>>(false)),
      m_worker(std::make_unique<SerialQueue>(QStringLiteral("tessaly.organizer")))
{
    // Quitting never waits for a copy to end: it is dropped and its source kept.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &Organizer::cancel);
    m_recheck.setSingleShot(true);
    m_recheck.setInterval(recheckMs);
    connect(&m_recheck, &QTimer::timeout, this, [this] {
        // The set is emptied before the loop because organize may insert the same folder again and
        // restart the timer for another look.
        const QSet<QString> paths = std::exchange(m_recheckPaths, {});
        for (const QString& path : paths)
            organize(path, DirectoryListing::list(path), false);
    });
}

// m_worker is declared last and so destroyed first, while the other members still exist. Results
// that reach the main thread later find their QPointer null.
Organizer::~Organizer()
{
    // The worker's destructor lets the running job end: make that soon.
    m_cancel->store(true);
}

void Organizer::cancel()
{
    m_cancel->store(true);
    m_worker->wait();
    // Jobs posted earlier keep the old flag, which stays set. A new one is needed or every later
    // copy would start out cancelled.
    m_cancel = std::make_shared<std::atomic<bool>>(false);
}

QList<OrganizerRule> Organizer::templates()
{
    using K = FileKind;
    return {
        makeTemplate("Screenshots off the Desktop", "~/Desktop", {K::screenshots},
                     "~/Pictures/Screenshots"),
        makeTemplate("Installers out of Downloads", "~/Downloads", {K::installers},
                     "~/Downloads/Installers"),
        makeTemplate("Downloaded images", "~/Downloads", {K::images}, "~/Pictures/Downloads"),
        makeTemplate("Downloaded documents", "~/Downloads",
                     {K::pdfs, K::documents, K::spreadsheets, K::presentations},
                     "~/Documents/Downloads"),
        makeTemplate("Archives", "~/Downloads", {K::archives}, "~/Downloads/Archives"),
    };
}

QString Organizer::resolve(const QString& path) { return DirectoryModel::standardizedPath(path); }

QStringList Organizer::watchedPaths() const
{
    QStringList paths;
    for (const auto& [path, watcher] : m_watchers)
        paths.append(path);
    return paths;
}

void Organizer::start()
{
    // Must come before the call below, which returns at once while this is false.
    m_started = true;
    syncWatchers();
}

// Compares the folders the rules want with those watched and changes only the difference, so a
// repeated call leaves a kept folder's pending debounce running. Rules with the same resolved
// source share one watcher.
void Organizer::syncWatchers()
{
    if (!m_started)
        return;
    QSet<QString> wanted;
    for (const OrganizerRule& rule : m_rules()) {
        if (OrganizerRuleCheck::isRunnable(rule))
            wanted.insert(resolve(rule.sourcePath));
    }
    for (auto it = m_watchers.begin(); it != m_watchers.end();) {
        if (wanted.contains(it->first)) {
            ++it;
            continue;
        }
        // The model is shared and may outlive this watcher. Erasing the entry also destroys its
        // timer, so a run still pending for the folder is dropped.
        disconnect(it->second.subscription);
        it = m_watchers.erase(it);
    }
    for (const QString& path : std::as_const(wanted)) {
        if (m_watchers.count(path))
            continue;
        Watcher watcher;
        watcher.model = DirectoryModel::shared(path);
        watcher.debounce = std::make_unique<QTimer>();
        watcher.debounce->setSingleShot(true);
        watcher.debounce->setInterval(debounceMs);
        // The timer's lambda may hold a plain pointer: the Watcher owns both model and timer, and
        // its timer, declared later, is destroyed first.
        DirectoryModel* model = watcher.model.get();
        connect(watcher.debounce.get(), &QTimer::timeout, this, [this, path, model] {
            organize(path, model->entries(), false);
        });
        // Taken before the watcher is moved into the map; the timer itself stays at the same
        // address, so its connections remain valid.
        QTimer* debounce = watcher.debounce.get();
        // Each change restarts the countdown: with 1500 ms, changes at 0 and 1000 ms give one run
        // at 2500 ms.
        watcher.subscription = connect(model, &DirectoryModel::entriesChanged, debounce,
                                       qOverload<>(&QTimer::start));
        // The listing there is now counts as delivered on subscription.
        if (model->loaded())
            debounce->start();
        m_watchers.emplace(path, std::move(watcher));
    }
}

// `path` must already be resolved, as it is compared with resolved sources. The rules are read
// afresh, so one disabled since the timer started no longer acts.
int Organizer::organize(const QString& path, const QList<FileEntry>& listing, bool immediate)
{
    QList<OrganizerRule> rules;
    for (const OrganizerRule& rule : m_rules()) {
        if (OrganizerRuleCheck::isRunnable(rule) && resolve(rule.sourcePath) == path)
            rules.append(rule);
    }
    if (rules.isEmpty())
        return 0;
    QList<FileMatcher> matchers;
    for (const OrganizerRule& rule : std::as_const(rules))
        matchers.append(FileMatcher(rule.match));

    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Keeps rules from passing a file on and on, for example when two rules name each other's
    // folders. A file that arrived at 12:00:00 is left alone where it landed until 12:02:00.
    QSet<QString> recentlyMoved;
    for (const OrganizerMove& move : std::as_const(m_log)) {
        if (move.date.secsTo(now) < recentlyMovedSeconds)
            recentlyMoved.insert(QDir::cleanPath(move.to.toLocalFile()));
    }

    struct Plan {
        FileEntry entry;
        qsizetype rule;
        QString destination;
    };
    QList<Plan> plans;
    bool arriving = false;
    for (const FileEntry& entry : listing) {
        const QString entryPath = QDir::cleanPath(entry.path());
        if (recentlyMoved.contains(entryPath))
            continue;
        // The first matching rule in the store's order wins. If a check below then skips the
        // entry, later rules are not tried for it.
        qsizetype ruleIndex = -1;
        for (qsizetype i = 0; i < matchers.size(); ++i) {
            if (matchers[i].matches(entry)) {
                ruleIndex = i;
                break;
            }
        }
        if (ruleIndex < 0)
            continue;
        const QString destination = resolve(rules[ruleIndex].destinationPath);
        if (rules[ruleIndex].destinationPath.trimmed().isEmpty())
            continue;
        // Links are resolved on both sides so that a destination reached through one is still
        // recognized. This skips the destination folder itself, when it lies in the source, and
        // entries already directly inside it.
        const QString realEntry = canonical(entryPath);
        const QString realDestination = canonical(destination);
        if (realEntry == realDestination || canonical(parentOf(entryPath)) == realDestination)
            continue;
        // A folder cannot move into itself. The added slash makes /d/A match /d/A/B but not /d/AB.
        // The unresolved paths are compared too, because a destination that does not exist yet has
        // no links resolved.
        if (entry.isDirectory && (realDestination.startsWith(realEntry + u'/') ||
                                  destination.startsWith(entryPath + u'/')))
            continue;
        const auto look = OrganizerReadiness::look(entryPath, entry.modified, entry.size);
        if (OrganizerReadiness::isReady(entryPath, entry.name, immediate, look, now, m_lastSize))
            plans.append({entry, ruleIndex, destination});
        else
            arriving = true;
    }

    int moved = 0;
    for (const Plan& plan : std::as_const(plans)) {
        const QString rule = rules[plan.rule].name;
        if (!FileTransfer::sameVolume(plan.entry.path(), plan.destination)) {
            // A copy could take minutes: the desktop does not wait for it.
            moveAcross(plan.entry, plan.destination, rule, m_acrossFinished);
            // Not added to `moved`; a run-now counts it through m_acrossFinished, which is empty
            // for other runs.
            continue;
        }
        const Result<QUrl> to =
            FileTransfer::moveInto(plan.entry.url, QUrl::fromLocalFile(plan.destination));
        if (!to)
            continue; // tried again at the next change of the folder
        m_lastSize.remove(QDir::cleanPath(plan.entry.path()));
        record({QUuid::createUuid(), plan.entry.url, to.value(), QDateTime::currentDateTimeUtc(),
                rule});
        ++moved;
    }

    // One timer serves all folders and each start begins it anew: if folder A asks at 0 s and B at
    // 3 s, both are listed at 7 s. A run-now schedules no second look.
    if (arriving && !immediate) {
        m_recheckPaths.insert(path);
        m_recheck.start();
    }
    return moved;
}

void Organizer::moveAcross(const FileEntry& entry, const QString& destination,
                           const QString& rule, std::function<void(bool)> finished)
{
    const QString source = QDir::cleanPath(entry.path());
    // The source stays in its folder while it is copied, so a later pass can plan it again.
    // `finished` is not called here.
    if (m_inFlight.contains(source))
        return; // already on its way; counted by the run that started it
    m_inFlight.insert(source);
    QPointer<Organizer> self(this);
    const FileTransfer::CopyControl control = copyControl();
    m_worker->post([self, entry, source, destination, rule, finished, control] {
        const Result<QString> to =
            FileTransfer::moveAcross(source, destination, entry.name, control);
        const bool ok = to.ok();
        const QUrl target = ok ? QUrl::fromLocalFile(to.value()) : QUrl();
        // Posted to the application object because the Organizer may be gone by now; called from
        // the worker, it is queued to the main thread.
        QMetaObject::invokeMethod(qApp, [self, entry, source, target, ok, rule, finished] {
            if (self) {
                // Removed after a failure too, or the file could never be tried again.
                self->m_inFlight.remove(source);
                if (ok) {
                    self->m_lastSize.remove(source);
                    self->record({QUuid::createUuid(), entry.url, target,
                                  QDateTime::currentDateTimeUtc(), rule});
                }
            }
            if (finished)
                finished(ok);
        });
    });
}

FileTransfer::CopyControl Organizer::copyControl() const
{
    FileTransfer::CopyControl control;
    // The flag lives as long as any job that reads it.
    control.cancel = m_cancel.get();
    // This captured m_cancel owns the flag behind the plain pointer above, even after cancel() has
    // replaced the member. The callback is therefore set even without an observer.
    std::function<void()> afterChunk = [observer = m_observer, cancel = m_cancel] {
        if (observer)
            observer(*cancel);
    };
    control.afterChunk = std::move(afterChunk);
    return control;
}

void Organizer::record(const OrganizerMove& move)
{
    // Newest first, so trimming drops the oldest move, which undoAll then no longer reaches.
    m_log.prepend(move);
    if (m_log.size() > logLimit)
        m_log.resize(logLimit);
    Q_EMIT logChanged();
}

void Organizer::runAllNow(std::function<void(int)> done)
{
    QStringList paths;
    for (const OrganizerRule& rule : m_rules()) {
        const QString path = resolve(rule.sourcePath);
        if (OrganizerRuleCheck::isRunnable(rule) && !paths.contains(path))
            paths.append(path);
    }
    QPointer<Organizer> self(this);
    // Listing waits its turn behind copies already queued on the same worker.
    m_worker->post([self, paths, done] {
        QList<QList<FileEntry>> listings;
        for (const QString& path : paths)
            listings.append(DirectoryListing::list(path));
        QMetaObject::invokeMethod(qApp, [self, paths, listings, done] {
            if (!self) {
                if (done)
                    done(0);
                return;
            }
            // Copies to other file systems that this run starts count once they finish.
            auto across = std::make_shared<int>(0);
            self->m_acrossFinished = [across](bool ok) { *across += ok ? 1 : 0; };
            int total = 0;
            for (qsizetype i = 0; i < paths.size(); ++i)
                total += self->organize(paths[i], listings[i], true);
            // Each copy posted above holds its own callback, so clearing the member only keeps
            // later watcher runs out of this count.
            self->m_acrossFinished = {};
            // The worker runs jobs in order, so this one ends after every copy posted above,
            // and its report reaches the main thread after theirs.
            self->m_worker->post([total, across, done] {
                // With 3 files moved at once and 2 of 3 copies successful, `done` gets 5.
                QMetaObject::invokeMethod(qApp, [total, across, done] {
                    if (done)
                        done(total + *across);
                });
            });
        });
    });
}

bool Organizer::undo(const OrganizerMove& move)
{
    const QString from = move.from.toLocalFile();
    const QString current = move.to.toLocalFile();
    const QFileInfo currentInfo(current);
    const QString folder = parentOf(from);
    // exists() follows links and is false for a dangling one, which can still be put back. The old
    // folder must exist; it is not created again.
    if ((!currentInfo.exists() && !currentInfo.isSymLink()) || !QFileInfo(folder).isDir())
        return false;
    if (m_inFlight.contains(QDir::cleanPath(current)))
        return true; // already being put back
    // Back under its old name, or the next free numbered one when something took it.
    const QString target = FileTransfer::freeName(move.from).toLocalFile();
    if (FileTransfer::renameNoReplace(current, target).ok()) {
        forget(move);
        return true;
    }
    // On one volume the rename was the only way, so its failure is final and the log keeps the
    // entry.
    if (FileTransfer::sameVolume(current, folder))
        return false;
    // A copy could take minutes: the desktop does not wait for it.
    undoAcross(move, folder, QFileInfo(from).fileName());
    return true;
}

void Organizer::undoAcross(const OrganizerMove& move, const QString& folder, const QString& name)
{
    const QString current = QDir::cleanPath(move.to.toLocalFile());
    m_inFlight.insert(current);
    QPointer<Organizer> self(this);
    const FileTransfer::CopyControl control = copyControl();
    m_worker->post([self, move, current, folder, name, control] {
        const bool ok = FileTransfer::moveAcross(current, folder, name, control).ok();
        QMetaObject::invokeMethod(qApp, [self, move, current, ok] {
            if (!self)
                return;
            // Cleared on failure as well; the entry then stays in the log and can be undone again.
            self->m_inFlight.remove(current);
            if (ok)
                self->forget(move);
        });
    });
}

void Organizer::forget(const OrganizerMove& move)
{
    // Matched by id, since the entry's position may have changed while a copy ran.
    m_log.erase(std::remove_if(m_log.begin(), m_log.end(),
                               [&](const OrganizerMove& m) { return m.id == move.id; }),
                m_log.end());
    Q_EMIT logChanged();
}

void Organizer::undoAll()
{
    // undo may erase from m_log, so the loop runs over a copy. Newest first matters: a file
    // renamed from A to B and then to C returns to B before the older entry looks for it there.
    const QList<OrganizerMove> snapshot = m_log;
    for (const OrganizerMove& move : snapshot)
        undo(move);
}
