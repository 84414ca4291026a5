#include "AppStore.h"

#include "DocumentFile.h"
#include "Migration.h"
#include "SettingsCodec.h"
#include "UserFolders.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

namespace {
constexpr int saveDelayMs = 600;
constexpr int saveRetryMs = 10000;
constexpr int keptBackups = 10;
} // namespace

AppStore::AppStore(const QString& dataFolder, QObject* parent)
    : QObject(parent), m_dataFolder(dataFolder)
{
    m_saveWork.setSingleShot(true);
    m_saveWork.setInterval(saveDelayMs);
    connect(&m_saveWork, &QTimer::timeout, this, &AppStore::save);
    m_saveRetry.setSingleShot(true);
    m_saveRetry.setInterval(saveRetryMs);
    connect(&m_saveRetry, &QTimer::timeout, this, &AppStore::save);
    connect(&m_theme, &ThemeStore::saveRequested, this, &AppStore::scheduleSave);
}

AppStore::~AppStore()
{
    // Writes already queued still reach the disk.
    m_ioQueue.wait();
}

std::optional<CodableRect> AppStore::mainVisibleFrame() const
{
    return m_mainVisibleFrame ? m_mainVisibleFrame() : std::nullopt;
}

// ---- properties ----

void AppStore::setWidgets(const QList<WidgetModelPtr>& widgets)
{
    m_widgets = widgets;
    Q_EMIT widgetsChanged();
}

void AppStore::setProfiles(const QList<Profile>& profiles)
{
    m_profiles = profiles;
    Q_EMIT profilesChanged();
    scheduleSave();
}

void AppStore::setActiveProfileID(const QUuid& id)
{
    m_activeProfileID = id;
    Q_EMIT activeProfileIDChanged();
}

void AppStore::setGridSize(double size) { assignAndSave(m_gridSize, size, &AppStore::gridSizeChanged); }

void AppStore::setSnapToGrid(bool on) { assignAndSave(m_snapToGrid, on, &AppStore::snapToGridChanged); }

void AppStore::setMagneticEdges(bool on) { assignAndSave(m_magneticEdges, on, &AppStore::magneticEdgesChanged); }

void AppStore::setRules(const QList<OrganizerRule>& rules)
{
    const bool changed = rules != m_rules;
    m_rules = rules;
    Q_EMIT rulesChanged();
    if (!changed)
        return;
    scheduleSave();
    if (m_effects.reloadRules)
        m_effects.reloadRules();
}

void AppStore::setHotkeysEnabled(bool on)
{
    assignAndSave(m_hotkeysEnabled, on, &AppStore::hotkeysEnabledChanged);
    if (m_effects.setHotKeysEnabled)
        m_effects.setHotKeysEnabled(on);
}

void AppStore::setOnboarded(bool on) { assignAndSave(m_onboarded, on, &AppStore::onboardedChanged); }

void AppStore::setZonesReplaceIcons(bool on)
{
    const bool changed = on != m_zonesReplaceIcons;
    m_zonesReplaceIcons = on;
    Q_EMIT zonesReplaceIconsChanged();
    if (!changed)
        return;
    scheduleSave();
    applyIconTakeover();
}

void AppStore::setDoubleClickDesktop(bool on)
{
    assignAndSave(m_doubleClickDesktop, on, &AppStore::doubleClickDesktopChanged);
    if (m_effects.setClickWatcherEnabled)
        m_effects.setClickWatcherEnabled(on);
}

void AppStore::setHoverHandles(bool on) { assignAndSave(m_hoverHandles, on, &AppStore::hoverHandlesChanged); }

void AppStore::setRestoreIconsOnQuit(bool on) { assignAndSave(m_restoreIconsOnQuit, on, &AppStore::restoreIconsOnQuitChanged); }

void AppStore::setAllowNetwork(bool on) { assignAndSave(m_allowNetwork, on, &AppStore::allowNetworkChanged); }

// ---- persistence ----

WidgetModelPtr AppStore::makeModel(const WidgetItem& item)
{
    auto model = std::make_shared<WidgetModel>(item);
    model->setStore(this);
    return model;
}

void AppStore::load()
{
    m_loading = true;
    AppSettings document;

    const DocumentFile::ReadResult read = DocumentFile::read(layoutPath(), loadSizeLimit);
    using Status = DocumentFile::ReadResult::Status;
    if (read.status == Status::Unreadable) {
        // The user's document is there but out of reach: keep it as it is, run on the
        // defaults, and write nothing over it.
        keepAside(QStringLiteral("unreadable"));
        m_savingDisabled = true;
        m_saveProblem = QStringLiteral("Changes are not being saved: %1 cannot be read (%2).")
                            .arg(layoutPath(), read.error);
    } else if (read.status != Status::Absent) {
        auto decoded = read.status == Status::TooLarge ? Result<AppSettings>(Error{})
                                                       : SettingsCodec::decode(read.bytes);
        if (decoded)
            document = decoded.value();
        else
            keepAside(QStringLiteral("broken"));
    }

    if (document.profiles.isEmpty()) {
        Profile home;
        home.name = QStringLiteral("Home");
        home.symbol = QStringLiteral("house.fill");
        home.widgets = firstRunLayout();
        document.profiles = {home};
        document.activeProfileID = home.id;
    }

    m_theme.setTheme(document.theme);
    setProfiles(document.profiles);
    setGridSize(document.gridSize);
    setSnapToGrid(document.snapToGrid);
    setMagneticEdges(document.magneticEdges);
    setRules(document.rules);
    setHotkeysEnabled(document.hotkeysEnabled);
    setOnboarded(document.onboarded);
    setZonesReplaceIcons(document.zonesReplaceIcons);
    setDoubleClickDesktop(document.doubleClickDesktop);
    setHoverHandles(document.hoverHandles);
    setRestoreIconsOnQuit(document.restoreIconsOnQuit);
    setAllowNetwork(document.allowNetwork);
    m_migrationVersion = document.migrationVersion;

    AppSettings toMigrate;
    toMigrate.profiles = m_profiles;
    toMigrate.migrationVersion = m_migrationVersion;
    const AppSettings migrated = migrate(toMigrate);
    if (migrated.migrationVersion != m_migrationVersion) {
        setProfiles(migrated.profiles);
        m_migrationVersion = migrated.migrationVersion;
        // After the load has finished, so the migrated document reaches the disk.
        QMetaObject::invokeMethod(this, &AppStore::scheduleSave, Qt::QueuedConnection);
    }

    Profile active = m_profiles.constFirst();
    for (const Profile& p : std::as_const(m_profiles)) {
        if (document.activeProfileID && p.id == *document.activeProfileID) {
            active = p;
            break;
        }
    }
    setActiveProfileID(active.id);
    QList<WidgetModelPtr> models;
    for (const WidgetItem& item : std::as_const(active.widgets))
        models.append(makeModel(item));
    setWidgets(models);
    m_loading = false;
    m_loaded = true;
}

void AppStore::keepAside(const QString& label)
{
    // Only a regular file: copying a FIFO would wait for a writer forever.
    if (!QFileInfo(layoutPath()).isFile())
        return;
    const QString aside = m_dataFolder + QStringLiteral("/layout.%1-%2.json")
                                             .arg(label)
                                             .arg(QDateTime::currentSecsSinceEpoch());
    QFile::remove(aside);
    QFile::copy(layoutPath(), aside);
}

void AppStore::scheduleSave()
{
    if (m_loading)
        return;
    m_saveWork.start();
}

void AppStore::captureActiveProfile()
{
    qsizetype index = -1;
    for (qsizetype i = 0; i < m_profiles.size(); ++i) {
        if (m_profiles.at(i).id == m_activeProfileID) {
            index = i;
            break;
        }
    }
    if (index < 0)
        return;
    QList<WidgetItem> items;
    items.reserve(m_widgets.size());
    for (const WidgetModelPtr& model : std::as_const(m_widgets))
        items.append(model->item());
    if (items == m_profiles.at(index).widgets)
        return;
    QList<Profile> next = m_profiles;
    next[index].widgets = items;
    const bool wasLoading = m_loading;
    m_loading = true;
    setProfiles(next);
    m_loading = wasLoading;
}

AppSettings AppStore::snapshot()
{
    captureActiveProfile();
    AppSettings s;
    s.theme = m_theme.theme();
    s.profiles = m_profiles;
    s.activeProfileID = m_activeProfileID;
    s.gridSize = m_gridSize;
    s.snapToGrid = m_snapToGrid;
    s.magneticEdges = m_magneticEdges;
    s.rules = m_rules;
    s.hotkeysEnabled = m_hotkeysEnabled;
    s.onboarded = m_onboarded;
    s.zonesReplaceIcons = m_zonesReplaceIcons;
    s.doubleClickDesktop = m_doubleClickDesktop;
    s.hoverHandles = m_hoverHandles;
    s.restoreIconsOnQuit = m_restoreIconsOnQuit;
    s.allowNetwork = m_allowNetwork;
    s.migrationVersion = m_migrationVersion;
    return s;
}

void AppStore::save()
{
    // A store that never loaded holds no document of the user's: it must not replace theirs.
    if (!m_loaded || m_savingDisabled)
        return;
    const AppSettings document = snapshot();
    const QString path = layoutPath();
    m_ioQueue.post([this, document, path] {
        const Result<void> written = DocumentFile::write(path, SettingsCodec::encode(document));
        // Dropped unharmed when the store is gone before the main thread gets to it.
        QMetaObject::invokeMethod(
            this, [this, error = written.error()] { saveFinished(error); }, Qt::QueuedConnection);
    });
}

void AppStore::saveFinished(const QString& error)
{
    if (error.isEmpty()) {
        if (m_saveFailing) {
            m_saveFailing = false;
            m_saveProblem.clear();
        }
        return;
    }
    // A full disk or a folder gone read-only: the old document is intact. Say so once, and
    // try again while changes wait, so they reach the disk as soon as it takes them.
    if (!m_saveFailing)
        std::fprintf(stderr, "tessaly: changes could not be saved (%s); trying again.\n",
                     qPrintable(error));
    m_saveFailing = true;
    m_saveProblem = QStringLiteral("Changes are not being saved: %1 could not be written (%2).")
                        .arg(layoutPath(), error);
    m_saveRetry.start();
}

void AppStore::flush()
{
    m_saveWork.stop();
    save();
    m_ioQueue.wait();
}

QString AppStore::backup(const QString& label, const QDate& today)
{
    if (!m_loaded || m_savingDisabled)
        return {};
    QDir().mkpath(backupsFolder());
    QString name = QStringLiteral("layout-") + today.toString(u"yyyy-MM-dd");
    if (!label.isEmpty())
        name += u'-' + label;
    name += QStringLiteral(".json");
    const QString path = backupsFolder() + u'/' + name;
    if (label.isEmpty() && QFileInfo::exists(path))
        return path;
    QFile::remove(path);
    QFile::copy(layoutPath(), path);

    QDir folder(backupsFolder());
    QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const QString& n) { return QFileInfo(n).suffix() != u"json"; }),
                names.end());
    std::sort(names.begin(), names.end(), std::greater<>());
    for (qsizetype i = keptBackups; i < names.size(); ++i)
        folder.remove(names[i]);
    return path;
}

WidgetModelPtr AppStore::model(const QUuid& id) const
{
    for (const WidgetModelPtr& m : std::as_const(m_widgets)) {
        if (m->id() == id)
            return m;
    }
    return nullptr;
}

QList<WidgetItem> AppStore::firstRunLayout() const
{
    const CodableRect v = mainVisibleFrame().value_or(CodableRect{0, 0, 1440, 875});
    const QString desktop = UserFolders::desktop();
    auto widget = [](WidgetKind kind, CodableRect frame, ConfigMap config = {}) {
        WidgetItem item;
        item.kind = kind;
        item.frame = frame;
        item.config = std::move(config);
        return item;
    };
    return {
        widget(WidgetKind::clock, {v.maxX() - 290, v.maxY() - 160, 260, 130}),
        widget(WidgetKind::calendar, {v.maxX() - 290, v.maxY() - 410, 260, 230}),
        widget(WidgetKind::systemStats, {v.maxX() - 350, v.minY() + 30, 320, 140}),
        widget(WidgetKind::zone, {v.minX() + 30, v.maxY() - 260, 340, 230},
               {{"title", "Documents"},
                {"mode", "rules"},
                {"source", desktop},
                {"kinds", QStringList{"documents", "pdfs", "spreadsheets", "presentations"}},
                {"accentHex", "#0A84FF"}}),
        widget(WidgetKind::zone, {v.minX() + 30, v.maxY() - 480, 340, 200},
               {{"title", "Images & Screenshots"},
                {"mode", "rules"},
                {"source", desktop},
                {"kinds", QStringList{"images", "screenshots"}},
                {"accentHex", "#BF5AF2"},
                {"view", "grid"},
                {"iconSize", 52}}),
        widget(WidgetKind::zone, {v.minX() + 30, v.maxY() - 700, 340, 200},
               {{"title", "Other Files"},
                {"mode", "unsorted"},
                {"source", desktop},
                {"accentHex", "#FF9F0A"}}),
    };
}
