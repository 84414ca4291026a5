#pragma once

#include "FileEntry.h"
#include "FileKind.h"
#include "WidgetModel.h"
#include "ZoneRefresh.h"

#include <QDeadlineTimer>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class DirectoryModel;
class QKeyEvent;
class QWidget;
class TagIndex;

/// The logic behind one zone on screen: which files it shows (claims among the zones sharing
/// its source folder, type tab, search, sort), which of them are selected, and what the user
/// does to them. Every configuration write goes through the zone's WidgetModel, which saves
/// and bumps the zone revision so every zone re-claims. Main thread only; a refresh over a
/// large listing is computed on a worker and published as one result.
///
/// The source held is decided at creation (a folder listing unless the mode is "shelf" or
/// "tag"; a tag index for a "tag" zone with a tag); a view recreates its controller when the
/// zone's source path, mode or tag changes.
class ZoneController final : public QObject {
    Q_OBJECT

public:
    /// Quiet time over which listing, revision, configuration, search and tab changes are
    /// coalesced into one refresh.
    static constexpr int coalesceMs = 30;
    /// Listings at least this long are claimed and sorted on a worker.
    static constexpr int backgroundThreshold = 1500;
    /// Delay between creating a folder and asking to rename it.
    static constexpr int renameNewFolderMs = 400;

    /// `model` must be a zone's. The widget list used for claims is the store's (through
    /// `model->store()`), or the zone alone when it has no store.
    explicit ZoneController(WidgetModelPtr model, QObject* parent = nullptr);
    ~ZoneController() override;

    // ---- what the zone is ----
    const WidgetModelPtr& model() const { return m_model; }
    /// The folder listing, for folder-based zones ("rules", "unsorted", "everything").
    const std::shared_ptr<DirectoryModel>& dir() const { return m_dir; }
    /// The tag index, for a "tag" zone with a tag.
    TagIndex* tagIndex() const { return m_tagIndex; }
    /// "rules", "unsorted", "everything", "shelf" or "tag", as read at creation.
    QString mode() const { return m_mode; }
    /// The zone's source folder ("~" expanded, standardized), as read at creation.
    QString sourcePath() const { return m_sourcePath; }
    /// The zone's tag trimmed of white space, as read at creation.
    QString tag() const { return m_tag; }
    bool isShelf() const { return m_mode == QLatin1String("shelf"); }
    bool isTag() const { return m_mode == QLatin1String("tag"); }
    /// Folder-based zones move files into their source folder; shelf and tag zones never move.
    bool isFolderBased() const { return !isShelf() && !isTag(); }
    /// The view's identity of a zone: source path, "|", mode, "|", tag.
    static QString identity(const WidgetModel& model);

    // ---- observable state ----
    /// What the zone shows, in display order.
    const QList<FileEntry>& files() const { return m_files; }
    /// Primary kinds among the zone's files before tab and search filtering, in declaration
    /// order; empty when type tabs are off.
    const QList<FileKind>& kindsPresent() const { return m_kindsPresent; }
    /// Full paths of the selected files.
    const QSet<QString>& selection() const { return m_selection; }
    void setSelection(const QSet<QString>& selection);
    QString search() const { return m_search; }
    void setSearch(const QString& search);
    /// The selected type tab; none means All.
    std::optional<FileKind> tab() const { return m_tab; }
    void setTab(std::optional<FileKind> tab);
    /// False until the source has been read once and the first result published: a view tells
    /// "not listed yet" from "empty" with it.
    bool loaded() const { return m_loaded; }

    /// The entries of `files`, in order, whose paths are selected.
    QList<FileEntry> selectedEntries() const;

    // ---- refresh ----
    /// Recomputes files, kinds, tab and selection now (on a worker for a large listing, in which
    /// case the result arrives later as one publication).
    void refresh();
    /// Asks for a refresh after the coalescing quiet time.
    void scheduleRefresh();
    /// Whether a refresh is scheduled or being computed.
    bool isRefreshing() const;
    /// How shelf and tag paths are looked at on disk (always on a worker: a path on a dead
    /// network mount can block for minutes). Tests hand in one that records its thread.
    using EntryLookup = std::function<std::optional<FileEntry>(const QString&)>;
    void setEntryLookup(EntryLookup lookup) { m_lookup = std::move(lookup); }

    // ---- selection and keys ----
    /// With Ctrl toggles the entry, with Shift selects the run from the first selected file,
    /// otherwise selects the entry alone.
    void click(const FileEntry& entry, Qt::KeyboardModifiers modifiers);
    /// Selects the file one step (+1 or -1) from the first selected one, clamped.
    void moveSelection(int delta);
    void selectAll();
    void clearSelection();
    /// The zone's key handling; true when the key was handled. Non-key events answer false.
    bool handleKey(QEvent* event);
    bool handleKey(int key, Qt::KeyboardModifiers modifiers);

    // ---- operations ----
    /// Files dropped onto the zone; `itemName` is the name of the file they were dropped on.
    void drop(const QList<QUrl>& urls, const std::optional<QString>& itemName = {});
    /// Files dropped onto a folder tile of the zone.
    void dropInto(const FileEntry& folder, const QList<QUrl>& urls);
    /// Pastes the clipboard's files: into the source folder (pinned here unless the mode is
    /// "everything"), or onto the shelf, or tagged.
    void paste();
    /// Creates "untitled folder" in the source folder, pins it here (unless "everything") and
    /// asks for its rename shortly after.
    void newFolder();
    /// Shelf: removes the paths from "items"; tag: removes the tag; otherwise moves the files to
    /// the Trash and clears the selection.
    void trashOrRemove(const QList<FileEntry>& entries);
    /// Removes the names from this zone's "pinned" ("Let Rules Decide Its Zone").
    void unpin(const QStringList& names);
    void open(const QList<FileEntry>& entries);
    /// Copies the files to the clipboard.
    void copy(const QList<FileEntry>& entries);
    /// Duplicates each file beside itself.
    void duplicate(const QList<FileEntry>& entries);
    /// The rename dialog for one file; on success every zone keeps the file pinned and placed
    /// under its new name.
    void rename(const FileEntry& entry, QWidget* parent);
    /// After a file was renamed from `oldName` to `newName` in this zone's folder: replaces the
    /// first occurrence in every zone's "pinned" and "order" lists (changed lists only).
    void renamed(const QString& oldName, const QString& newName);

    /// Whether an entry's path addresses the file on disk (a name that is not valid UTF-8 is
    /// shown with replacement characters and cannot be acted on by path).
    static bool isAddressable(const FileEntry& entry);

Q_SIGNALS:
    void filesChanged();
    void kindsPresentChanged();
    void selectionChanged();
    void searchChanged();
    void tabChanged();
    void loadedChanged();
    /// Return, F2, or a new folder: the view shows the rename dialog for this entry
    /// (normally by calling `rename`).
    void renameRequested(const FileEntry& entry);
    /// Space or Ctrl+Y: the view toggles the preview of these files.
    void quickLookRequested(const QList<QUrl>& urls);
    /// An operation failed and the alert sound played.
    void alerted();
    /// Something the user asked for cannot be done; the view shows the text.
    void notice(const QString& text);
    /// A drop (or paste, or new folder) has been carried out, pins and order written; the
    /// names it ended up with in the destination.
    void dropFinished(const QStringList& names);

private:
    struct Computed;
    ZoneRefreshInput refreshInput() const;
    void apply(const ZoneRefreshResult& result, std::optional<FileKind> askedTab);
    void computed();
    void pruneSelection();
    void alert();
    void finishDrop(const QStringList& names, const std::optional<QString>& itemName,
                    const QStringList& destinationPaths);
    void dropOnShelf(const QList<QUrl>& urls, const std::optional<QString>& itemName);
    QList<WidgetModelPtr> zoneModels() const;
    /// The entries that can be addressed by path; for the others a notice says the action
    /// cannot reach them.
    QList<FileEntry> addressable(const QList<FileEntry>& entries);
    static QList<QUrl> urlsOf(const QList<FileEntry>& entries);

    WidgetModelPtr m_model;
    std::shared_ptr<DirectoryModel> m_dir;
    TagIndex* m_tagIndex = nullptr;
    QString m_mode;
    QString m_sourcePath;
    QString m_tag;

    QList<FileEntry> m_files;
    QList<FileKind> m_kindsPresent;
    QSet<QString> m_selection;
    /// Paths selected by a drop that the listing has not shown yet; kept selected until they
    /// appear or the wait runs out.
    QSet<QString> m_awaited;
    QDeadlineTimer m_awaitedUntil;
    QString m_search;
    std::optional<FileKind> m_tab;
    bool m_loaded = false;

    EntryLookup m_lookup;
    QTimer m_coalesce;
    bool m_computing = false;
    bool m_dirty = false;
};
