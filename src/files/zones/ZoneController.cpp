/*
 * Keeps the file list, selection, search and type tab of one zone, and carries out the user's
 * operations on its files. Signals from the folder, the tag index, the other zones and the
 * settings all restart one timer; when it fires, `refresh` takes a snapshot of the inputs and
 * computes the list, here or on a worker, and `apply` publishes what changed. Operations change
 * files, tags or the stored settings instead of editing the list directly, and the result returns
 * by the same route. The controller's state is touched on its own thread, as the worker gets
 * copies.
 */
#include "ZoneController.h"

#include "AppStore.h"
#include "ConfigSchema.h"
#include "DirectoryModel.h"
#include "FileActions.h"
#include "FileCopier.h"
#include "TagIndex.h"
#include "ZoneBus.h"
#include "ZoneClaims.h"
#include "ZoneFocusSearch.h"
#include "ZoneKeys.h"
#include "ZoneSelection.h"
#include "WorkerPool.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>
#include <QThreadPool>

#include <sys/stat.h>

namespace {

QString zoneText(const WidgetModel& model, const char* key)
{
    return ConfigSchema::text(WidgetKind::zone, model.config(), QString::fromLatin1(key));
}

QStringList zoneList(const WidgetModel& model, const char* key)
{
    return ConfigSchema::list(WidgetKind::zone, model.config(), QString::fromLatin1(key));
}

// How long a dropped file may take to show in the listing and still end up selected: the
// folder's debounce plus a slow listing.
constexpr int awaitSelectionMs = 3000;

// The folder's own path with links resolved, so a Desktop that is a link compares equal to
// the folder it points to.
QString resolved(const QString& path)
{
    // Empty when the path does not exist, in which case the cleaned path has to do.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(path) : canonical;
}

} // namespace

ZoneController::ZoneController(WidgetModelPtr model, QObject* parent)
    : QObject(parent), m_model(std::move(model))
{
    m_mode = zoneText(*m_model, "mode");
    m_sourcePath = ZoneSettings::sourcePathOf(m_model->config());
    m_tag = ZoneSettings::tagOf(m_model->config());

    m_coalesce.setSingleShot(true);
    m_coalesce.setInterval(coalesceMs);
    connect(&m_coalesce, &QTimer::timeout, this, &ZoneController::refresh);

    if (isFolderBased()) {
        m_dir = DirectoryModel::shared(m_sourcePath);
        connect(m_dir.get(), &DirectoryModel::entriesChanged, this,
                &ZoneController::scheduleRefresh);
        connect(m_dir.get(), &DirectoryModel::loadedChanged, this,
                &ZoneController::scheduleRefresh);
    } else if (isTag() && !m_tag.isEmpty()) {
        // Counts as one holder; the destructor gives it back.
        m_tagIndex = TagIndex::acquire(m_tag);
        connect(m_tagIndex, &TagIndex::urlsChanged, this, &ZoneController::scheduleRefresh);
    }
    connect(&ZoneBus::shared(), &ZoneBus::revisionChanged, this, &ZoneController::scheduleRefresh);
    connect(m_model.get(), &WidgetModel::configChanged, this, &ZoneController::scheduleRefresh);
    // Zones added, removed or reordered change the claims even where no revision is bumped.
    if (AppStore* store = m_model->store())
        connect(store, &AppStore::widgetsChanged, this, &ZoneController::scheduleRefresh);
    // Goes through the timer too, so `isRefreshing` is true as soon as the controller exists.
    scheduleRefresh();
}

ZoneController::~ZoneController()
{
    // Released on the next turn of the main loop, so a view rebuilt for the same tag picks the
    // running index up again instead of restarting its scan.
    if (TagIndex* index = m_tagIndex) {
        // The pointer is copied into the call because the controller is gone when it runs. Without
        // an application there is no loop to wait for, so the release happens at once.
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app, [index] { TagIndex::release(index); }, Qt::QueuedConnection);
        else
            TagIndex::release(index);
    }
}

// Joins the settings the constructor copies and then keeps. When this string differs, the
// controller no longer fits its model and a new one is needed.
QString ZoneController::identity(const WidgetModel& model)
{
    return ZoneSettings::sourcePathOf(model.config()) + u'|' + zoneText(model, "mode") + u'|' +
           zoneText(model, "tag");
}

// ---- state ----

void ZoneController::setSelection(const QSet<QString>& selection)
{
    // Done before the comparison, so choosing the same selection again also ends the wait for
    // dropped files.
    m_awaited.clear();
    if (m_selection == selection)
        return;
    m_selection = selection;
    Q_EMIT selectionChanged();
}

void ZoneController::setSearch(const QString& search)
{
    if (m_search == search)
        return;
    m_search = search;
    Q_EMIT searchChanged();
    // The files keep their old filtering until the timer fires, after listeners have heard of the
    // new text.
    scheduleRefresh();
}

void ZoneController::setTab(std::optional<FileKind> tab)
{
    if (m_tab == tab)
        return;
    m_tab = tab;
    Q_EMIT tabChanged();
    scheduleRefresh();
}

// Gives the entries in the order shown. Selected paths that are not listed, such as freshly
// dropped files, are left out.
QList<FileEntry> ZoneController::selectedEntries() const
{
    QList<FileEntry> out;
    if (m_selection.isEmpty())
        return out;
    for (const FileEntry& entry : m_files) {
        if (m_selection.contains(entry.path()))
            out << entry;
    }
    return out;
}

// ---- refresh ----

void ZoneController::scheduleRefresh()
{
    // Starting a running timer begins its interval again, so a burst of changes leads to one
    // refresh after the last of them.
    m_coalesce.start();
}

bool ZoneController::isRefreshing() const
{
    // True while a refresh is waiting as well as while one is computed on a worker.
    return m_coalesce.isActive() || m_computing;
}

QList<WidgetModelPtr> ZoneController::zoneModels() const
{
    QList<WidgetModelPtr> out;
    if (AppStore* store = m_model->store()) {
        for (const WidgetModelPtr& widget : store->widgets()) {
            if (widget->kind() == WidgetKind::zone)
                out << widget;
        }
    }
    // The controller's own model is included even without a store or before the store lists it, so
    // the result is not empty.
    if (!out.contains(m_model))
        out << m_model;
    return out;
}

// Copies all that the computation needs out of the models, so that it can run on another thread
// without reaching back into them.
ZoneRefreshInput ZoneController::refreshInput() const
{
    ZoneRefreshInput input;
    input.zone = ZoneSettings::of(m_model->id(), m_model->config());
    // Mode and source are the controller's, fixed at creation: a view with a changed identity
    // makes a new controller, and until then this one keeps showing what it was made for.
    input.zone.mode = m_mode;
    input.zone.sourcePath = m_sourcePath;
    // This zone goes in with its fixed mode and source in place of what its settings say now; the
    // other zones are read as they are.
    for (const WidgetModelPtr& widget : zoneModels())
        input.zones << (widget == m_model ? input.zone
                                          : ZoneSettings::of(widget->id(), widget->config()));
    if (m_dir)
        input.listing = m_dir->entries();
    if (isShelf()) {
        input.paths = zoneList(*m_model, "items");
    } else if (m_tagIndex) {
        for (const QUrl& url : m_tagIndex->urls())
            input.paths << url.toLocalFile();
    }
    input.typeTabs =
        ConfigSchema::boolean(WidgetKind::zone, m_model->config(), QStringLiteral("typeTabs"));
    input.tab = m_tab;
    input.search = m_search;
    input.sort.sort = zoneText(*m_model, "sort");
    input.sort.foldersFirst =
        ConfigSchema::boolean(WidgetKind::zone, m_model->config(), QStringLiteral("foldersFirst"));
    input.sort.order = zoneList(*m_model, "order");
    return input;
}

void ZoneController::refresh()
{
    // A direct call, as from `computed`, already covers what a waiting timer would have done.
    m_coalesce.stop();
    if (m_computing) {
        // One computation at a time; the newest inputs are taken when it is through.
        m_dirty = true;
        return;
    }
    ZoneRefreshInput input = refreshInput();
    input.lookup = m_lookup;
    // Shelf and tag paths are looked at on disk, which can block for as long as a dead mount
    // takes: always on a worker. A listing is already read: a short one is claimed here.
    if (input.paths.isEmpty() && input.listing.size() < backgroundThreshold) {
        // An empty shelf or a tag without files comes here too, as there are no paths to look at
        // on disk.
        apply(ZoneRefresh::compute(input), input.tab);
        return;
    }
    m_computing = true;
    // Copied to the worker but not looked into there; it is tested back on the main thread, where
    // the controller may have been destroyed meanwhile.
    const QPointer<ZoneController> guard(this);
    WorkerPool::shared().start([guard, input = std::move(input)] {
        ZoneRefreshResult result = ZoneRefresh::compute(input);
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return;
        // Addressed to the application and not the controller, which may no longer exist when the
        // computation ends.
        QMetaObject::invokeMethod(
            app,
            [guard, result = std::move(result), askedTab = input.tab] {
                if (!guard)
                    return;
                // Must be cleared before `computed`, or the refresh started there would see a
                // computation still running and merely mark itself dirty.
                guard->m_computing = false;
                guard->apply(result, askedTab);
                guard->computed();
            },
            Qt::QueuedConnection);
    });
}

// However many refreshes were asked for during a computation, one more follows: three requests set
// the same flag and give a single new run with the latest inputs.
void ZoneController::computed()
{
    if (m_dirty) {
        m_dirty = false;
        refresh();
    }
}

// Emits a signal just for the parts that differ, and stores each part before announcing it.
// Loading is announced last, so a listener to `loadedChanged` finds the files in place.
void ZoneController::apply(const ZoneRefreshResult& result, std::optional<FileKind> askedTab)
{
    // A tab the user picked while this was computed is theirs; only the tab it was computed
    // for is reset when its kind went away.
    if (m_tab == askedTab && result.tab != m_tab) {
        m_tab = result.tab;
        Q_EMIT tabChanged();
    }
    if (m_kindsPresent != result.kindsPresent) {
        m_kindsPresent = result.kindsPresent;
        Q_EMIT kindsPresentChanged();
    }
    if (m_files != result.files) {
        m_files = result.files;
        Q_EMIT filesChanged();
    }
    // Runs even when the files are unchanged, because the wait for dropped files may have run out
    // since the last time.
    pruneSelection();
    // A folder zone may get a first, empty result before its folder has been read; it does not
    // count as loaded until the folder does. For shelves and tags the first result is enough.
    if (!m_loaded && (!m_dir || m_dir->loaded())) {
        m_loaded = true;
        Q_EMIT loadedChanged();
    }
}

// Drops selected paths that are no longer shown, except those a recent drop is still waiting for.
void ZoneController::pruneSelection()
{
    if (m_selection.isEmpty())
        return;
    const QSet<QString> shown = ZoneSelection::all(m_files);
    const bool waiting = !m_awaited.isEmpty() && !m_awaitedUntil.hasExpired();
    QSet<QString> kept;
    for (const QString& path : std::as_const(m_selection)) {
        if (shown.contains(path)) {
            kept.insert(path);
            // Once it has appeared, a path is an ordinary selected one: if it vanishes later, it
            // leaves the selection even within the waiting time.
            m_awaited.remove(path);
        } else if (waiting && m_awaited.contains(path)) {
            kept.insert(path);
        }
    }
    if (!waiting)
        m_awaited.clear();
    if (kept != m_selection) {
        // Set directly, as `setSelection` would clear `m_awaited` and lose the files still
        // expected.
        m_selection = kept;
        Q_EMIT selectionChanged();
    }
}

// ---- selection and keys ----

void ZoneController::click(const FileEntry& entry, Qt::KeyboardModifiers modifiers)
{
    setSelection(ZoneSelection::click(m_selection, m_files, entry.path(), modifiers));
}

void ZoneController::moveSelection(int delta)
{
    setSelection(ZoneSelection::move(m_selection, m_files, delta));
}

void ZoneController::selectAll()
{
    setSelection(ZoneSelection::all(m_files));
}

void ZoneController::clearSelection()
{
    setSelection({});
}

bool ZoneController::handleKey(QEvent* event)
{
    if (!event || event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    return handleKey(key->key(), key->modifiers());
}

// Returns whether the key was used, so an unknown one can go on to others. A known action counts
// as used even when it finds nothing to act on.
bool ZoneController::handleKey(int key, Qt::KeyboardModifiers modifiers)
{
    using ZoneKeys::Action;
    const Action action =
        ZoneKeys::action(key, modifiers, int(m_selection.size()), !isFolderBased());
    switch (action) {
    case Action::none:
        return false;
    case Action::moveBack:
        moveSelection(-1);
        break;
    case Action::moveForward:
        moveSelection(+1);
        break;
    case Action::openSelected:
        open(selectedEntries());
        break;
    case Action::rename: {
        const QList<FileEntry> selected = addressable(selectedEntries());
        // Counted after the unreachable entries are gone, so the request goes out for exactly one
        // file that exists.
        if (selected.size() == 1)
            Q_EMIT renameRequested(selected.first());
        break;
    }
    case Action::trash:
        trashOrRemove(selectedEntries());
        break;
    case Action::clearSelection:
        clearSelection();
        break;
    case Action::quickLook: {
        const QList<QUrl> urls = urlsOf(addressable(selectedEntries()));
        if (!urls.isEmpty())
            Q_EMIT quickLookRequested(urls);
        break;
    }
    case Action::selectAll:
        selectAll();
        break;
    case Action::copy:
        copy(selectedEntries());
        break;
    case Action::paste:
        paste();
        break;
    case Action::duplicate:
        duplicate(selectedEntries());
        break;
    case Action::focusSearch:
        // Posted under this zone's id, which tells the receivers whose search field is meant.
        ZoneFocusSearch::shared().post(m_model->id());
        break;
    }
    return true;
}

// ---- operations ----

bool ZoneController::isAddressable(const FileEntry& entry)
{
    // Does not follow links, so a link with a missing target still counts as reachable. The name
    // is encoded back from text, so one that did not survive decoding is not found on disk.
    struct stat st;
    return entry.url.isLocalFile() &&
           ::lstat(QFile::encodeName(entry.path()).constData(), &st) == 0;
}

// Filters and reports at once: the reachable entries are returned, and the rest lead to one sound
// and one notice however many they are. Callers need no message of their own, but should call it
// once per operation.
QList<FileEntry> ZoneController::addressable(const QList<FileEntry>& entries)
{
    QList<FileEntry> out;
    QStringList unreachable;
    for (const FileEntry& entry : entries) {
        if (isAddressable(entry))
            out << entry;
        else
            unreachable << entry.name;
    }
    if (!unreachable.isEmpty()) {
        alert();
        Q_EMIT notice(unreachable.size() == 1
                          ? tr("“%1” cannot be reached: it is gone, or its name is not valid "
                               "text. Rename it in a file manager first.")
                                .arg(unreachable.first())
                          : tr("%n items cannot be reached: they are gone, or their names are "
                               "not valid text. Rename them in a file manager first.",
                               nullptr, int(unreachable.size())));
    }
    return out;
}

QList<QUrl> ZoneController::urlsOf(const QList<FileEntry>& entries)
{
    QList<QUrl> out;
    out.reserve(entries.size());
    for (const FileEntry& entry : entries)
        out << entry.url;
    return out;
}

void ZoneController::alert()
{
    FileActions::beep();
    Q_EMIT alerted();
}

void ZoneController::open(const QList<FileEntry>& entries)
{
    FileActions::open(urlsOf(addressable(entries)));
}

void ZoneController::copy(const QList<FileEntry>& entries)
{
    const QList<QUrl> urls = urlsOf(addressable(entries));
    // With nothing reachable the clipboard keeps what it had.
    if (!urls.isEmpty())
        FileActions::copyFiles(urls);
}

void ZoneController::duplicate(const QList<FileEntry>& entries)
{
    for (const FileEntry& entry : addressable(entries))
        FileActions::duplicate(entry.url, this);
}

void ZoneController::rename(const FileEntry& entry, QWidget* parent)
{
    // The reachability check also tells the user why nothing happens when the file is gone.
    if (!isFolderBased() || addressable({entry}).isEmpty())
        return;
    const QPointer<ZoneController> guard(this);
    // The callback may come after the controller has been destroyed, so it goes through the guard.
    FileActions::rename(entry.url, parent, [guard](const QString& oldName, const QString& newName) {
        if (guard)
            guard->renamed(oldName, newName);
    });
}

// Pins and custom orders store names, so a renamed file would lose its pin and its place. All zone
// models are gone through, as another zone may hold the old name too.
void ZoneController::renamed(const QString& oldName, const QString& newName)
{
    for (const WidgetModelPtr& zone : zoneModels()) {
        for (const char* key : {"pinned", "order"}) {
            QStringList names = zoneList(*zone, key);
            if (FileActions::replaceFirst(names, oldName, newName))
                zone->setList(QString::fromLatin1(key), names);
        }
    }
}

void ZoneController::unpin(const QStringList& names)
{
    const QStringList pinned = zoneList(*m_model, "pinned");
    QStringList kept;
    for (const QString& name : pinned) {
        if (!names.contains(name))
            kept << name;
    }
    // An unchanged list is not written back.
    if (kept != pinned)
        m_model->setList(QStringLiteral("pinned"), kept);
}

// What removing means depends on the mode: a shelf forgets the paths and leaves the files alone, a
// tag zone takes its tag off the files, and a folder zone moves them to the Trash.
void ZoneController::trashOrRemove(const QList<FileEntry>& entries)
{
    if (entries.isEmpty())
        return;
    if (isShelf()) {
        QSet<QString> removed;
        // Both sides are cleaned before comparing, so "/a/b/" and "/a/b" match. Reachability is
        // not tested here, which lets entries whose files are gone be taken off the shelf.
        for (const FileEntry& entry : entries)
            removed.insert(QDir::cleanPath(entry.path()));
        const QStringList items = zoneList(*m_model, "items");
        QStringList kept;
        for (const QString& item : items) {
            if (!removed.contains(QDir::cleanPath(item)))
                kept << item;
        }
        if (kept != items)
            m_model->setList(QStringLiteral("items"), kept);
        return;
    }
    const QList<QUrl> urls = urlsOf(addressable(entries));
    if (isTag()) {
        if (!m_tag.isEmpty() && !urls.isEmpty())
            TagIndex::removeTag(m_tag, urls);
        return;
    }
    if (!urls.isEmpty() && !FileActions::moveToTrash(urls).isEmpty())
        alert();
    // Reached whether or not the move succeeded, so items that stayed behind are deselected too.
    clearSelection();
}

// Takes files in as the mode demands: a tag zone tags them, a shelf lists their paths, and a
// folder zone transfers them to its folder and then has `finishDrop` place them. `itemName` is the
// shown item they were dropped on, if there was one; tag zones ignore it.
void ZoneController::drop(const QList<QUrl>& urls, const std::optional<QString>& itemName)
{
    QList<QUrl> local;
    for (const QUrl& url : urls) {
        if (url.isLocalFile())
            local << url;
    }
    // Addresses that are not local files are ignored, and a drop of nothing else ends without a
    // signal.
    if (local.isEmpty())
        return;
    if (isTag()) {
        if (m_tag.isEmpty()) {
            alert();
            return;
        }
        TagIndex::addTag(m_tag, local);
        // Tagging gives the files no new names or paths, so the list sent is empty.
        Q_EMIT dropFinished({});
        return;
    }
    if (isShelf()) {
        dropOnShelf(local, itemName);
        return;
    }

    const QString destination = m_sourcePath;
    const QString resolvedDestination = resolved(destination);
    // Shared by the callbacks of one drop, which outlive this call. `names` has a slot for each
    // file so the order of the drop survives transfers finishing in another order; `left` counts
    // the files not yet settled.
    struct Batch {
        QList<std::optional<QString>> names;
        QStringList paths;
        qsizetype left = 0;
    };
    auto batch = std::make_shared<Batch>();
    batch->names.resize(local.size());
    // Set to the full count before the loop, so files settled at once cannot finish the batch
    // while others have yet to start.
    batch->left = local.size();
    const auto settle = [this, batch, itemName] {
        // Each file must settle exactly once, also when it fails. With one file already in the
        // folder and two to transfer, the count goes from 3 to 2 at once, and `finishDrop` runs
        // after the second transfer.
        if (--batch->left > 0)
            return;
        QStringList names;
        for (const auto& name : std::as_const(batch->names)) {
            if (name && !names.contains(*name))
                names << *name;
        }
        finishDrop(names, itemName, batch->paths);
    };
    for (qsizetype i = 0; i < local.size(); ++i) {
        const QString path = QDir::cleanPath(local[i].toLocalFile());
        const QFileInfo info(path);
        // The zone's own folder was dropped on it: it cannot go into itself, so it is counted but
        // gets no name.
        if (resolved(path) == resolvedDestination) {
            settle();
            continue;
        }
        const QString parent = info.absolutePath();
        // Already in this folder, so there is nothing to transfer, but the file still gets its
        // name recorded so that it is pinned and placed. The plain comparison comes first and
        // saves resolving links.
        if (parent == destination || resolved(parent) == resolvedDestination) {
            batch->names[i] = info.fileName();
            // Built from the zone's own folder path, as the file may have been dropped under
            // another path that leads there through a link.
            batch->paths << QDir(destination).filePath(info.fileName());
            settle();
            continue;
        }
        FileCopier::shared().transfer(local[i], QUrl::fromLocalFile(destination), this,
                                      [this, batch, i, settle](const Result<QUrl>& moved) {
                                          if (moved) {
                                              const QString target = moved.value().toLocalFile();
                                              batch->names[i] = QFileInfo(target).fileName();
                                              batch->paths << target;
                                          } else {
                                              // The name slot stays empty and `finishDrop` skips
                                              // it, so one failure does not keep the other files
                                              // from being placed.
                                              alert();
                                          }
                                          settle();
                                      });
    }
}

// Puts paths on the shelf and leaves the files where they are. Paths already there are not moved,
// and a drop that adds none ends without writing or a signal.
void ZoneController::dropOnShelf(const QList<QUrl>& urls, const std::optional<QString>& itemName)
{
    QStringList items = zoneList(*m_model, "items");
    QSet<QString> present;
    for (const QString& item : std::as_const(items))
        present.insert(QDir::cleanPath(item));
    QStringList added;
    for (const QUrl& url : urls) {
        const QString path = QDir::cleanPath(url.toLocalFile());
        if (!present.contains(path)) {
            // Recorded right away, so a path that occurs twice in one drop is added once.
            present.insert(path);
            added << path;
        }
    }
    if (added.isEmpty())
        return;
    // New paths go to the end unless the item dropped on is found.
    qsizetype at = items.size();
    if (itemName) {
        // The item dropped on is a shown file: find its path, then its place on the shelf.
        QString target;
        for (const FileEntry& entry : std::as_const(m_files)) {
            if (entry.name == *itemName) {
                target = QDir::cleanPath(entry.path());
                break;
            }
        }
        for (qsizetype i = 0; i < items.size(); ++i) {
            const QString item = QDir::cleanPath(items[i]);
            // When no shown file has that name, the last part of each stored path is compared
            // instead: "/a/x.txt" matches "x.txt".
            if (target.isEmpty() ? item.section(u'/', -1) == *itemName : item == target) {
                at = i;
                break;
            }
        }
    }
    // Counting up from `at` keeps the dropped order: x and y put at 1 into a, b give a, x, y, b.
    for (qsizetype i = 0; i < added.size(); ++i)
        items.insert(at + i, added[i]);
    m_model->setList(QStringLiteral("items"), items);
    Q_EMIT dropFinished(added);
}

// Makes dropped files belong to this zone, gives them their place in its order and selects them.
// `names` are the file names now in the folder, `destinationPaths` their full paths there.
void ZoneController::finishDrop(const QStringList& names, const std::optional<QString>& itemName,
                                const QStringList& destinationPaths)
{
    if (!names.isEmpty() && m_mode != QLatin1String("everything")) {
        // The pins of other zones on the same folder go first: the earliest zone that pins a name
        // wins in `ZoneClaims::claim`, so an old pin there could keep the file from showing here.
        for (const WidgetModelPtr& zone : zoneModels()) {
            if (zone == m_model || ZoneSettings::sourcePathOf(zone->config()) != m_sourcePath)
                continue;
            const QStringList pinned = zoneList(*zone, "pinned");
            QStringList kept;
            for (const QString& name : pinned) {
                if (!names.contains(name))
                    kept << name;
            }
            if (kept != pinned)
                zone->setList(QStringLiteral("pinned"), kept);
        }
        QStringList pinned = zoneList(*m_model, "pinned");
        // Names are just appended, so an equal size means an equal list and no write.
        const qsizetype before = pinned.size();
        for (const QString& name : names) {
            if (!pinned.contains(name))
                pinned << name;
        }
        if (pinned.size() != before)
            m_model->setList(QStringLiteral("pinned"), pinned);
    }
    if (itemName) {
        // Starts from what is shown, without the dropped names, so a file moved within the zone
        // does not appear twice. With a, b, c shown, dropping x on c gives a, b, x, c.
        QStringList order;
        for (const FileEntry& entry : std::as_const(m_files)) {
            if (!names.contains(entry.name))
                order << entry.name;
        }
        qsizetype at = order.indexOf(*itemName);
        // Also the case when the item dropped on is itself among the dropped files; they then go
        // to the end.
        if (at < 0)
            at = order.size();
        for (qsizetype i = 0; i < names.size(); ++i)
            order.insert(at + i, names[i]);
        m_model->setList(QStringLiteral("order"), order);
        // The order just written describes a custom arrangement, so the zone switches to that
        // sort.
        m_model->setText(QStringLiteral("sort"), QStringLiteral("custom"));
    } else if (zoneText(*m_model, "sort") == QLatin1String("custom")) {
        // Dropped on no item in particular: the custom order gets the new names at its end, and
        // names it already has keep their place.
        QStringList order = zoneList(*m_model, "order");
        const qsizetype before = order.size();
        for (const QString& name : names) {
            if (!order.contains(name))
                order << name;
        }
        if (order.size() != before)
            m_model->setList(QStringLiteral("order"), order);
    }
    const QSet<QString> dropped(destinationPaths.cbegin(), destinationPaths.cend());
    // Has to come before `m_awaited` is filled, because it empties that set.
    setSelection(dropped);
    // The listing shows moved files only after the folder's debounce: until then they stay
    // selected although not shown.
    m_awaited = dropped;
    m_awaitedUntil.setRemainingTime(awaitSelectionMs);
    Q_EMIT dropFinished(names);
}

// Sends files into a folder shown in the zone. Pins, order and selection of this zone stay as they
// are, and a failed transfer gives an alert.
void ZoneController::dropInto(const FileEntry& folder, const QList<QUrl>& urls)
{
    if (addressable({folder}).isEmpty())
        return;
    const QString target = QDir::cleanPath(folder.path());
    const QString resolvedTarget = resolved(target);
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        const QString path = QDir::cleanPath(url.toLocalFile());
        const QString parent = QFileInfo(path).absolutePath();
        // Skips the folder dropped on itself and files that are already in it: for "/d/sub", both
        // "/d/sub" and "/d/sub/x" are left alone while "/d/y" is transferred. Resolved paths catch
        // the same cases reached through links.
        if (path == target || resolved(path) == resolvedTarget || parent == target ||
            resolved(parent) == resolvedTarget)
            continue;
        FileCopier::shared().transfer(url, folder.url, this, [this](const Result<QUrl>& moved) {
            if (!moved)
                alert();
        });
    }
}

void ZoneController::paste()
{
    if (!isFolderBased()) {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        // On a shelf or tag zone pasting files is the same as dropping them, and a clipboard
        // without files does nothing.
        if (data && data->hasUrls())
            drop(data->urls());
        return;
    }
    const bool pin = m_mode != QLatin1String("everything");
    FileActions::pasteInto(QUrl::fromLocalFile(m_sourcePath), this,
                           [this, pin](const QList<QUrl>& pasted) {
                               // The files are in the folder by now, so `drop` finds nothing to
                               // transfer and goes straight to pinning, ordering and selecting
                               // them.
                               if (pin)
                                   drop(pasted);
                           });
}

void ZoneController::newFolder()
{
    if (!isFolderBased())
        return;
    const auto created = FileActions::newFolderIn(QUrl::fromLocalFile(m_sourcePath));
    if (!created) {
        alert();
        return;
    }
    // Pins the new folder here, as otherwise the rules could give it to another zone on the same
    // source.
    if (m_mode != QLatin1String("everything"))
        drop({*created});
    const QString path = created->toLocalFile();
    // The timer is tied to this controller and does not fire once it is destroyed. The entry is
    // read by its path when the time comes, and if there is none no renaming is offered.
    QTimer::singleShot(renameNewFolderMs, this, [this, path] {
        if (const auto entry = ZoneRefresh::entryAt(path))
            Q_EMIT renameRequested(*entry);
    });
}
