#pragma once

#include "AppSettings.h"
#include "EditState.h"
#include "Result.h"
#include "SerialQueue.h"
#include "StoreEffects.h"
#include "ThemeStore.h"
#include "WidgetModel.h"
#include "WidgetPreset.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QTimer>

#include <functional>
#include <optional>

/// The single owner of the user's state: loads the settings document, keeps the active
/// profile's widgets as live models, exposes every setting, and writes the document 0.6 s after
/// the last change on its own thread, with daily backups. It also holds the operations that
/// change the layout as a whole (profiles, widgets, import and export).
class AppStore final : public QObject {
    Q_OBJECT
public:
    /// `dataFolder` must exist; the composition root passes DataFolder::path().
    explicit AppStore(const QString& dataFolder, QObject* parent = nullptr);
    ~AppStore() override;

    // ---- files ----
    QString dataFolder() const { return m_dataFolder; }
    QString layoutPath() const { return m_dataFolder + QStringLiteral("/layout.json"); }
    QString backupsFolder() const { return m_dataFolder + QStringLiteral("/Backups"); }

    // ---- wiring ----
    void setEffects(StoreEffects effects) { m_effects = std::move(effects); }
    /// Each subsystem fills in its own entry as it starts.
    StoreEffects& effects() { return m_effects; }
    /// The main display's visible frame in global coordinates (y upward), when there is one.
    using VisibleFrameProvider = std::function<std::optional<CodableRect>()>;
    void setMainVisibleFrame(VisibleFrameProvider provider) { m_mainVisibleFrame = std::move(provider); }
    std::optional<CodableRect> mainVisibleFrame() const;

    // ---- state ----
    const QList<WidgetModelPtr>& widgets() const { return m_widgets; }
    void setWidgets(const QList<WidgetModelPtr>& widgets);
    const QList<Profile>& profiles() const { return m_profiles; }
    void setProfiles(const QList<Profile>& profiles);
    QUuid activeProfileID() const { return m_activeProfileID; }
    void setActiveProfileID(const QUuid& id);
    double gridSize() const { return m_gridSize; }
    void setGridSize(double size);
    bool snapToGrid() const { return m_snapToGrid; }
    void setSnapToGrid(bool on);
    bool magneticEdges() const { return m_magneticEdges; }
    void setMagneticEdges(bool on);
    const QList<OrganizerRule>& rules() const { return m_rules; }
    void setRules(const QList<OrganizerRule>& rules);
    bool hotkeysEnabled() const { return m_hotkeysEnabled; }
    void setHotkeysEnabled(bool on);
    bool onboarded() const { return m_onboarded; }
    void setOnboarded(bool on);
    bool zonesReplaceIcons() const { return m_zonesReplaceIcons; }
    void setZonesReplaceIcons(bool on);
    bool doubleClickDesktop() const { return m_doubleClickDesktop; }
    void setDoubleClickDesktop(bool on);
    bool hoverHandles() const { return m_hoverHandles; }
    void setHoverHandles(bool on);
    bool restoreIconsOnQuit() const { return m_restoreIconsOnQuit; }
    void setRestoreIconsOnQuit(bool on);
    bool allowNetwork() const { return m_allowNetwork; }
    void setAllowNetwork(bool on);
    int migrationVersion() const { return m_migrationVersion; }
    ThemeStore& theme() { return m_theme; }
    EditState& edit() { return m_edit; }
    bool isLoading() const { return m_loading; }
    bool savingDisabled() const { return m_savingDisabled; }
    /// Why changes are not being saved, for the user; empty while saving works.
    QString saveProblem() const { return m_saveProblem; }
    /// Whether load() has run; until then nothing is written.
    bool isLoaded() const { return m_loaded; }
    /// Set once by erase and uninstall; nothing is written again in this process.
    void disableSaving() { m_savingDisabled = true; }

    // ---- persistence ----
    void load();
    void scheduleSave();
    bool hasPendingSave() const { return m_saveWork.isActive(); }
    void save();
    void flush();
    /// Copies "layout.json" into "Backups"; without a label at most one per calendar day.
    QString backup(const QString& label = {}) { return backup(label, QDate::currentDate()); }
    /// The same with the calendar day given, for tests.
    QString backup(const QString& label, const QDate& today);
    WidgetModelPtr model(const QUuid& id) const;
    void captureActiveProfile();
    /// The document as it would be saved now.
    AppSettings snapshot();

    // ---- layout operations ----
    Result<void> exportSettings(const QString& destination);
    Result<void> importSettings(const QString& source);
    void switchProfile(QUuid id);
    void addProfile(const QString& name, bool copyCurrent);
    void deleteProfile(QUuid id);
    std::optional<Profile> profile(const QUuid& id) const;
    WidgetModelPtr addWidget(const WidgetPreset& preset, std::optional<QPointF> origin = {});
    void removeWidget(const QUuid& id);
    void duplicateWidget(const QUuid& id);
    void arrangeZones();
    void applyIconTakeover();
    QList<WidgetModelPtr> desktopZones() const;

    /// Import refuses files of this many bytes or more.
    static constexpr qint64 importSizeLimit = 20000000;
    /// Load reads documents below this size: whatever the program wrote, it reads back. The
    /// bound only protects memory.
    static constexpr qint64 loadSizeLimit = qint64(256) * 1024 * 1024;

Q_SIGNALS:
    void widgetsChanged();
    void profilesChanged();
    void activeProfileIDChanged();
    void gridSizeChanged();
    void snapToGridChanged();
    void magneticEdgesChanged();
    void rulesChanged();
    void hotkeysEnabledChanged();
    void onboardedChanged();
    void zonesReplaceIconsChanged();
    void doubleClickDesktopChanged();
    void hoverHandlesChanged();
    void restoreIconsOnQuitChanged();
    void allowNetworkChanged();

private:
    /// Assigns a setting, notifies, and asks for the delayed save.
    template <typename T>
    void assignAndSave(T& field, const T& value, void (AppStore::*changed)())
    {
        field = value;
        Q_EMIT(this->*changed)();
        scheduleSave();
    }
    WidgetModelPtr makeModel(const WidgetItem& item);
    QList<WidgetItem> firstRunLayout() const;
    void ensureCatchAllZone();
    /// The main thread's end of a background write: reports a failure once and retries.
    void saveFinished(const QString& error);
    /// Copies layout.json beside itself under a dated name, when it can be copied.
    void keepAside(const QString& label);

    const QString m_dataFolder;
    StoreEffects m_effects;
    VisibleFrameProvider m_mainVisibleFrame;

    QList<WidgetModelPtr> m_widgets;
    QList<Profile> m_profiles;
    QUuid m_activeProfileID = QUuid::createUuid();
    double m_gridSize = 10;
    bool m_snapToGrid = true;
    bool m_magneticEdges = true;
    QList<OrganizerRule> m_rules;
    bool m_hotkeysEnabled = true;
    bool m_onboarded = false;
    bool m_zonesReplaceIcons = true;
    bool m_doubleClickDesktop = true;
    bool m_hoverHandles = true;
    bool m_restoreIconsOnQuit = true;
    bool m_allowNetwork = true;
    int m_migrationVersion = 0;
    ThemeStore m_theme;
    EditState m_edit;
    QTimer m_saveWork;
    QTimer m_saveRetry;
    bool m_saveFailing = false;
    bool m_loading = false;
    bool m_loaded = false;
    bool m_savingDisabled = false;
    QString m_saveProblem;
    SerialQueue m_ioQueue{QStringLiteral("tessaly.save")};
};
