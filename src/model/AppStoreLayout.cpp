// The store's operations on the layout as a whole: import and export, profiles, widgets,
// zone arrangement and the desktop-icon policy.
#include "AppStore.h"

#include "Catalogue.h"
#include "DocumentFile.h"
#include "FreeName.h"
#include "SettingsCodec.h"
#include "UserFolders.h"
#include "ZoneBus.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace {
constexpr double cascadeStep = 24;

/// Rounds to the nearest multiple of the grid, halves away from zero.
double snapToMultiple(double value, double grid) { return std::round(value / grid) * grid; }

CodableRect integral(const CodableRect& r)
{
    // The smallest integral rectangle that contains r.
    const double x0 = std::floor(r.minX());
    const double y0 = std::floor(r.minY());
    return {x0, y0, std::ceil(r.maxX()) - x0, std::ceil(r.maxY()) - y0};
}
} // namespace

Result<void> AppStore::exportSettings(const QString& destination)
{
    const QString name = QFileInfo(destination).fileName();
    if (!m_loaded || m_savingDisabled)
        return Error{m_saveProblem.isEmpty()
                         ? QStringLiteral("The settings document could not be written.")
                         : m_saveProblem};
    if (QFileInfo::exists(destination))
        return Error{QStringLiteral("“%1” already exists.").arg(name)};
    flush();
    // The document as it is now, through the encoder the saves use: a copy of layout.json would
    // be stale while saves are failing.
    if (!DocumentFile::write(destination, SettingsCodec::encode(snapshot())))
        return Error{QStringLiteral("“%1” could not be written.").arg(name)};
    return {};
}

Result<void> AppStore::importSettings(const QString& source)
{
    if (!m_loaded || m_savingDisabled)
        return Error{m_saveProblem.isEmpty() ? QStringLiteral("Saving is turned off.")
                                             : m_saveProblem};
    const QString name = QFileInfo(source).fileName();
    const DocumentFile::ReadResult read = DocumentFile::read(source, importSizeLimit);
    using Status = DocumentFile::ReadResult::Status;
    if (read.status == Status::Absent || read.status == Status::Unreadable)
        return Error{QStringLiteral("The file “%1” couldn’t be opened: %2")
                         .arg(name, read.status == Status::Absent
                                        ? QStringLiteral("No such file or directory")
                                        : read.error)};
    if (read.status == Status::TooLarge)
        return Error{QStringLiteral("The file “%1” couldn’t be opened because it is too large.")
                         .arg(name)};
    const QByteArray& bytes = read.bytes;
    auto decoded = SettingsCodec::decode(bytes);
    if (!decoded)
        return Error{QStringLiteral("The file “%1” isn’t a Tessaly layout. %2")
                         .arg(name, decoded.error())};

    AppSettings document = decoded.value();
    for (OrganizerRule& rule : document.rules)
        rule.enabled = false;
    for (Profile& profile : document.profiles) {
        for (WidgetItem& item : profile.widgets) {
            if (item.kind == WidgetKind::script)
                item.config.remove(QStringLiteral("approvedCommand"));
        }
    }
    if (document.migrationVersion < 3)
        document.migrationVersion = 2;
    document.onboarded = true;

    // The backup must hold the layout as it is now, including changes still waiting to be saved.
    flush();
    backup(QStringLiteral("before-import"));
    if (auto written = DocumentFile::write(layoutPath(), SettingsCodec::encode(document)); !written)
        return written;

    // Nothing may overwrite the imported file with the old state.
    m_saveWork.stop();
    setWidgets({});
    load();
    ZoneBus::shared().bump();
    return {};
}

void AppStore::switchProfile(QUuid id)
{
    if (id == m_activeProfileID)
        return;
    const auto target = profile(id);
    if (!target)
        return;
    captureActiveProfile();
    setActiveProfileID(id);
    QList<WidgetModelPtr> models;
    for (const WidgetItem& item : target->widgets)
        models.append(makeModel(item));
    setWidgets(models);
    ZoneBus::shared().bump();
    scheduleSave();
}

void AppStore::addProfile(const QString& name, bool copyCurrent)
{
    captureActiveProfile();
    Profile p;
    p.name = name;
    p.symbol = QStringLiteral("sparkles.rectangle.stack");
    if (copyCurrent) {
        for (const WidgetModelPtr& model : std::as_const(m_widgets)) {
            WidgetItem item = model->item();
            item.id = QUuid::createUuid();
            p.widgets.append(item);
        }
    }
    QList<Profile> next = m_profiles;
    next.append(p);
    setProfiles(next);
    switchProfile(p.id);
}

void AppStore::deleteProfile(QUuid id)
{
    if (m_profiles.size() < 2)
        return;
    if (id == m_activeProfileID) {
        const auto other = std::find_if(m_profiles.cbegin(), m_profiles.cend(),
                                        [&](const Profile& p) { return p.id != id; });
        if (other != m_profiles.cend())
            switchProfile(other->id); // by value: switching replaces the list
    }
    QList<Profile> next = m_profiles;
    next.removeIf([&](const Profile& p) { return p.id == id; });
    setProfiles(next);
}

std::optional<Profile> AppStore::profile(const QUuid& id) const
{
    for (const Profile& p : std::as_const(m_profiles)) {
        if (p.id == id)
            return p;
    }
    return std::nullopt;
}

WidgetModelPtr AppStore::addWidget(const WidgetPreset& preset, std::optional<QPointF> origin)
{
    const double w = preset.size.width();
    const double h = preset.size.height();
    const CodableRect visible = mainVisibleFrame().value_or(CodableRect{0, 0, 1440, 900});

    QPointF candidate;
    if (origin) {
        candidate = *origin;
    } else {
        candidate = QPointF(visible.midX() - w / 2, visible.midY() - h / 2);
        auto occupied = [&] {
            return std::any_of(m_widgets.cbegin(), m_widgets.cend(), [&](const WidgetModelPtr& m) {
                return std::abs(m->frame().x - candidate.x()) < 4 &&
                       std::abs(m->frame().y - candidate.y()) < 4;
            });
        };
        // Bounded, so a pathological layout cannot stall the main thread.
        for (int step = 0; step < 10000 && occupied(); ++step)
            candidate += QPointF(cascadeStep, -cascadeStep);
    }

    CodableRect frame{candidate.x(), candidate.y(), w, h};
    if (m_snapToGrid && m_gridSize > 1) {
        frame.x = snapToMultiple(frame.x, m_gridSize);
        frame.y = snapToMultiple(frame.y, m_gridSize);
    } else {
        frame = integral(frame);
    }

    ConfigMap config = preset.config;
    if (preset.id == QLatin1String("zone.folder")) {
        const QString desktop = UserFolders::desktop();
        const QString wanted = config.value(QStringLiteral("title")).toString().value_or(
            QStringLiteral("Zone"));
        const QString name = freeName(desktop, wanted);
        const QString folder = desktop + u'/' + name;
        QDir().mkpath(folder);
        config.insert(QStringLiteral("source"), folder);
        config.insert(QStringLiteral("title"), name);
    }
    if (preset.kind == WidgetKind::zone && !config.contains(QStringLiteral("source")))
        config.insert(QStringLiteral("source"), UserFolders::desktop());

    WidgetItem item;
    item.kind = preset.kind;
    item.frame = frame;
    item.config = config;
    auto model = makeModel(item);
    QList<WidgetModelPtr> next = m_widgets;
    next.append(model);
    setWidgets(next);
    if (preset.kind == WidgetKind::zone)
        ZoneBus::shared().bump();
    scheduleSave();
    return model;
}

void AppStore::removeWidget(const QUuid& id)
{
    bool removedZone = false;
    QList<WidgetModelPtr> next;
    for (const WidgetModelPtr& m : std::as_const(m_widgets)) {
        if (m->id() == id)
            removedZone = removedZone || m->kind() == WidgetKind::zone;
        else
            next.append(m);
    }
    setWidgets(next);
    if (removedZone)
        ZoneBus::shared().bump();
    scheduleSave();
}

void AppStore::duplicateWidget(const QUuid& id)
{
    const WidgetModelPtr source = model(id);
    if (!source)
        return;
    WidgetItem item = source->item();
    item.id = QUuid::createUuid();
    item.frame.x += cascadeStep;
    item.frame.y -= cascadeStep;
    if (item.kind == WidgetKind::zone)
        item.config.insert(QStringLiteral("pinned"), QStringList());
    QList<WidgetModelPtr> next = m_widgets;
    next.append(makeModel(item));
    setWidgets(next);
    scheduleSave();
}

void AppStore::arrangeZones()
{
    const auto screen = mainVisibleFrame();
    if (!screen)
        return;
    const CodableRect v = *screen;
    const double spacing = std::max(m_gridSize, 16.0);
    double x = v.minX() + 24;
    double top = v.maxY() - 24;
    double columnWidth = 0;
    for (const WidgetModelPtr& m : std::as_const(m_widgets)) {
        if (m->kind() != WidgetKind::zone || m->hidden())
            continue;
        const CodableRect f = m->frame();
        if (top - f.h < v.minY() + 24 && top < v.maxY() - 24) {
            top = v.maxY() - 24;
            x = x + columnWidth + spacing;
            columnWidth = 0;
        }
        m->setFrame(x, top - f.h, f.w, f.h);
        top -= spacing + f.h;
        columnWidth = std::max(columnWidth, f.w);
    }
}

QList<WidgetModelPtr> AppStore::desktopZones() const
{
    const QString desktop = UserFolders::desktop();
    QList<WidgetModelPtr> zones;
    for (const WidgetModelPtr& m : std::as_const(m_widgets)) {
        if (m->kind() != WidgetKind::zone)
            continue;
        const QString source = UserFolders::expandTilde(m->text(QStringLiteral("source"), desktop));
        const QString mode = m->text(QStringLiteral("mode"), QStringLiteral("rules"));
        if (source == desktop && mode != QLatin1String("shelf") && mode != QLatin1String("tag"))
            zones.append(m);
    }
    return zones;
}

void AppStore::ensureCatchAllZone()
{
    const QList<WidgetModelPtr> zones = desktopZones();
    if (!m_zonesReplaceIcons || zones.isEmpty())
        return;
    const bool hasCatchAll = std::any_of(zones.cbegin(), zones.cend(), [](const WidgetModelPtr& m) {
        const QString mode = m->text(QStringLiteral("mode"), QStringLiteral("rules"));
        return mode == QLatin1String("unsorted") || mode == QLatin1String("everything");
    });
    if (hasCatchAll)
        return;
    const auto v = mainVisibleFrame();
    const QPointF origin = v ? QPointF(v->minX() + 30, v->minY() + 30) : QPointF(0, 0);
    if (auto preset = Catalogue::preset(QStringLiteral("zone.unsorted")))
        addWidget(*preset, origin);
}

void AppStore::applyIconTakeover()
{
    if (m_zonesReplaceIcons && !desktopZones().isEmpty()) {
        ensureCatchAllZone();
        if (m_effects.setDesktopIconsShown)
            m_effects.setDesktopIconsShown(false);
    } else if (m_effects.restoreIconsIfHiddenByUs) {
        m_effects.restoreIconsIfHiddenByUs();
    }
}
