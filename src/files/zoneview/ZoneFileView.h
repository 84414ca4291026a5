#pragma once

#include "DescribedView.h"
#include "FileEntry.h"
#include "ZoneItemLayout.h"
#include "ZoneViewRules.h"

#include <QAbstractScrollArea>
#include <QCache>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

class ThumbnailLoader;

/// The files of a zone as a grid of tiles or a list of rows, or the empty-state text. It is
/// built lazily: only the items in view are laid out, get icons and ask for thumbnails, so a
/// folder of thousands of files costs what one screenful costs. It draws and reports what the
/// pointer does (clicks, double clicks, menus, drags out, drops in); the zone view decides.
class ZoneFileView final : public QAbstractScrollArea, public DescribedView {
    Q_OBJECT

public:
    struct Look final {
        bool list = false;
        double iconSize = 44;
        double spacing = 4;
        double labelSize = 10.5;
        bool hideExtensions = false;
        QColor accent;
        bool operator==(const Look&) const = default;
    };

    explicit ZoneFileView(ThumbnailLoader& thumbnails, QWidget* parent = nullptr);
    ~ZoneFileView() override;

    void setFiles(const QList<FileEntry>& files);
    const QList<FileEntry>& files() const { return m_files; }
    void setSelection(const QSet<QString>& paths);
    void setLook(const Look& look);
    const Look& look() const { return m_look; }
    /// The text shown when there are no files.
    void setEmptyState(const ZoneViewRules::EmptyState& state);
    const ZoneViewRules::EmptyState& emptyState() const { return m_empty; }
    /// The zone's mode: whether a drop on a folder tile goes into the folder.
    void setMode(const QString& mode) { m_mode = mode; }

    /// The path of the item a drag is over, if any.
    std::optional<QString> dropOnItem() const { return m_dropOnItem; }
    /// The item at a point of the viewport, or -1.
    int indexAt(const QPoint& viewportPoint) const;
    /// An item's rectangle in viewport coordinates.
    QRect itemRect(int index) const;
    ZoneItemLayout itemLayout() const;
    /// Scrolls so the item is in view.
    void ensureVisible(int index);

    // What laziness saves, for tests and benchmarks.
    /// Paths whose icon or thumbnail has been asked for since the files were set.
    const QSet<QString>& builtPaths() const { return m_built; }
    int thumbnailRequests() const { return m_thumbnailRequests; }
    /// Thumbnails and failures held, at most the loader's capacity each.
    int heldThumbnails() const { return int(m_thumbs.size() + m_failed.size()); }

    /// A tile's label: at most two lines, shortened in the middle when longer.
    static QStringList tileLabelLines(const QString& text, const QFont& font, double width);
    /// Relative modification time as list rows show it ("5 min ago").
    static QString relativeDate(const QDateTime& modified, const QDateTime& now);

    /// The files as a list of items named as their labels read, the selected ones selected;
    /// the empty-state text when there are none.
    AccessibleNode describe() const override;

Q_SIGNALS:
    void clicked(const FileEntry& entry, Qt::KeyboardModifiers modifiers);
    void doubleClicked(const FileEntry& entry);
    void menuRequested(const FileEntry& entry, const QPoint& globalPos);
    void backgroundClicked();
    void backgroundMenuRequested(const QPoint& globalPos);
    /// Files were dropped on an item: its name goes with them (insert before it), or they go
    /// into it when it is a real folder of a folder-based zone.
    void droppedOnItem(const FileEntry& entry, const QList<QUrl>& urls);
    void droppedOnBackground(const QList<QUrl>& urls);
    /// A drag carrying files entered (true) or left or dropped (false).
    void dragOverChanged(bool over);
    /// A drag out of the zone is about to start with this data.
    void dragStarting(const QMimeData* data);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void relayout();
    void setDropOnItem(std::optional<QString> path);
    void paintTile(QPainter& painter, const FileEntry& entry, const QRectF& rect);
    void paintRow(QPainter& painter, const FileEntry& entry, const QRectF& rect);
    void paintIcon(QPainter& painter, const FileEntry& entry, const QRectF& square);
    void paintEmptyState(QPainter& painter);
    QFont labelFont() const;
    QColor primary() const;
    QColor secondary() const;
    QStringList cachedLabel(const FileEntry& entry, double width);

    ThumbnailLoader& m_thumbnails;
    QList<FileEntry> m_files;
    QSet<QString> m_selection;
    Look m_look;
    ZoneViewRules::EmptyState m_empty;
    QString m_mode;
    std::optional<QString> m_dropOnItem;
    ZoneItemLayout m_layout;

    // Thumbnails by their key (path, size and modification time, so a changed file is asked
    // for again), bounded as the loader's memory is; failures are kept as long, so a file with
    // none is not asked for at every paint, and are asked again once evicted.
    QCache<QString, QImage> m_thumbs;
    QCache<QString, bool> m_failed;
    QSet<QString> m_pending;
    QSet<QString> m_built;
    int m_thumbnailRequests = 0;
    QCache<QString, QStringList> m_labels{4000};

    // Pointer state between a press and its release. The pressed file is kept by its path: the
    // list can change under the pointer (a download sorted before it) before the drag starts.
    std::optional<QString> m_pressPath;
    QPoint m_pressPos;
};
