#pragma once

#include "FileContextMenu.h"
#include "FileEntry.h"
#include "WidgetModel.h"
#include "ZoneOptionsMenu.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <memory>

class AppStore;
class QLineEdit;
class QMenu;
class ThumbnailLoader;
class TypeTabBar;
class ZoneController;
class ZoneFileView;
class ZoneHeader;

/// The content of a zone widget: its header, the filter field, the type tabs and its files,
/// or the empty-state text, with the drop highlight over all of it. It owns the zone's
/// controller (made afresh whenever the zone's source folder, mode or tag changes) and turns
/// clicks, keys, drags and drops into calls on it; it rolls the zone up to its header and
/// down again, keeping the top edge where it is.
class ZoneView final : public QWidget {
    Q_OBJECT
public:
    /// `store` (may be null in tests) is used for the theme's corner radius and "Arrange All
    /// Zones"; `thumbnails` defaults to the shared loader.
    ZoneView(WidgetModelPtr model, AppStore* store, const QColor& themeAccent,
             QWidget* parent = nullptr, ThumbnailLoader* thumbnails = nullptr);
    ~ZoneView() override;

    const WidgetModelPtr& model() const { return m_model; }
    ZoneController* controller() const { return m_controller.get(); }
    ZoneHeader* header() const { return m_header; }
    ZoneFileView* fileView() const { return m_files; }
    /// The filter field; null until the filter first opens.
    QLineEdit* filterField() const { return m_filter; }
    TypeTabBar* tabBar() const { return m_tabs; }
    /// Whether the files (and filter and tabs) show below the header.
    bool isBodyShown() const;

    bool isSearching() const { return m_searching; }
    void setSearching(bool searching);
    bool isHovering() const { return m_hovering; }
    /// The pointer entered or left the zone: a zone that rolls up when not hovered unrolls
    /// while it is hovered, without changing "collapsed".
    void setHovering(bool hovering);
    bool isDropTarget() const { return m_dropTarget; }
    /// "accentHex" when set, else the theme's accent.
    QColor accent() const;

    /// Rolls the zone up to its header, or back down to its stored height.
    void toggleRollUp();
    /// The zone's key handling, as installed in its model while the view is shown.
    bool handleKey(QEvent* event);

    ZoneOptionsMenu::State optionsState() const;
    /// The options menu (also the menu of the content's background); the caller owns it.
    QMenu* makeOptionsMenu(QWidget* parent);
    /// The context menu of a file tile.
    QMenu* makeFileMenu(const FileEntry& entry, QWidget* parent);
    /// Carries out a file menu action on the files it targets.
    void performFileAction(FileContextMenu::Action action, const QList<FileEntry>& targets,
                           const QString& applicationId);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildController();
    void configChanged();
    void applyConfig();
    void applyBody();
    void styleFilter(const QColor& accent);
    /// The filter row's field, built on first use.
    QLineEdit& filter();
    void showFiles();
    void installKeys();
    void removeKeys();
    void resizeTo(double height);
    void setDropTarget(bool on);
    void optionChosen(ZoneOptionsMenu::Action action, const QString& key, const QVariant& value);
    void itemDropped(const FileEntry& entry, const QList<QUrl>& urls);

    WidgetModelPtr m_model; // shared with the store and the panel
    QPointer<AppStore> m_store;
    ThumbnailLoader& m_thumbnails;
    QColor m_themeAccent;
    QString m_identity;
    std::unique_ptr<ZoneController> m_controller;

    bool m_searching = false;
    bool m_hovering = false;
    bool m_dropTarget = false;
    bool m_keysInstalled = false;

    ZoneHeader* m_header = nullptr; // children
    QWidget* m_body = nullptr;
    QWidget* m_divider = nullptr;
    QWidget* m_filterRow = nullptr;
    QLineEdit* m_filter = nullptr;
    TypeTabBar* m_tabs = nullptr;
    ZoneFileView* m_files = nullptr;
    QWidget* m_highlight = nullptr;
};
