/*
 * Keeps a panel on the desktop for each widget in the store, plus mirror panels on further
 * displays where asked for. start() ties the signals of the store, the displays and the session to
 * handlers, several of them through single-shot timers that fold a burst into one run. syncPanels
 * makes and closes panels, displaysChanged moves frames and refreshMirrors matches the mirrors;
 * all of them lead to updateVisibility, which shows or hides a widget's panels together. m_panels
 * and m_mirrors own the panels, keyed by widget id, and stacking is redone by raising panels in
 * layer order.
 */
#include "DesktopWindowManager.h"

#include "ReadingOrder.h"

#include "AppStore.h"
#include "DisplayArrangement.h"
#include "DisplayGeometry.h"
#include "DisplayIdentity.h"
#include "LastScreenSignature.h"
#include "SessionSignals.h"
#include "Ticker.h"
#include "WidgetPanel.h"
#include "ZoneBus.h"

#include <QPointer>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>

#include <algorithm>
#include <limits>

namespace {
/// "layer" and "allDisplays" as one text; a missing entry prints differently from any value.
QString mirrorSettingsText(const WidgetModel& model)
{
    // Strings are quoted so that "2" and 2 differ; a layer of 2 with no allDisplays entry prints
    // as 2|nil.
    const auto print = [&](const QString& key) {
        const auto it = model.config().constFind(key);
        if (it == model.config().constEnd())
            return QStringLiteral("nil");
        if (auto n = it->toNumber())
            return QString::number(*n);
        if (auto b = it->toBool())
            return *b ? QStringLiteral("true") : QStringLiteral("false");
        if (auto s = it->toString())
            return QLatin1Char('"') + *s + QLatin1Char('"');
        return QStringLiteral("list");
    };
    return print(QStringLiteral("layer")) + QLatin1Char('|') + print(QStringLiteral("allDisplays"));
}

double layerOf(const WidgetModel& model) { return model.number(QStringLiteral("layer"), 0); }
} // namespace

DesktopWindowManager::DesktopWindowManager(AppStore& store, DisplayArrangement& displays,
                                           SessionSignals& session, Ticker& ticker,
                                           QObject* parent)
    : QObject(parent), m_store(store), m_displays(displays), m_session(session), m_ticker(ticker)
{
    // Widget models record frames under the signature of the displays present now.
    LastScreenSignature::setProvider([arrangement = QPointer<DisplayArrangement>(&displays)] {
        // The provider can outlive both this object and the arrangement, hence the QPointer and no
        // captured this.
        return arrangement ? DisplayIdentity::screenSignature(arrangement->arrangement().screens)
                           : QString();
    });
    for (QTimer* timer : {&m_iconPolicyDebounce, &m_displayDebounce, &m_restackDebounce})
        timer->setSingleShot(true);
    // One second lets the displays settle before frames are touched.
    m_iconPolicyDebounce.setInterval(1000);
    m_displayDebounce.setInterval(1000);
    m_restackDebounce.setInterval(50);
}

DesktopWindowManager::~DesktopWindowManager()
{
    // The lambdas behind these connections use members that are gone before QObject's own
    // destructor would drop the connections.
    for (const auto& bag : m_mirrorSettingBags)
        disconnect(bag);
    for (const auto& [id, bag] : m_hiddenBags)
        disconnect(bag);
}

void DesktopWindowManager::start()
{
    if (m_started)
        return;
    m_started = true;

    // 1. Panels follow the widget list.
    connect(&m_store, &AppStore::widgetsChanged, this, &DesktopWindowManager::syncPanels);
    // Panels must exist before displaysChanged below, which refreshes the frames of those in
    // m_panels.
    syncPanels();

    // 2. The desktop-icon policy follows the widget list and the zones.
    connect(&m_iconPolicyDebounce, &QTimer::timeout, &m_store, &AppStore::applyIconTakeover);
    // Starting a running timer restarts it, so the policy is applied one second after the last
    // change, not the first.
    connect(&m_store, &AppStore::widgetsChanged, &m_iconPolicyDebounce,
            qOverload<>(&QTimer::start));
    connect(&ZoneBus::shared(), &ZoneBus::revisionChanged, &m_iconPolicyDebounce,
            qOverload<>(&QTimer::start));
    // And once after launch: the first run's zones arrive while the document loads.
    m_iconPolicyDebounce.start();

    // 3. "Hide all", on the next turn so a burst of changes is seen whole.
    connect(&m_store.edit(), &EditState::allHiddenChanged, this, [this] {
        QTimer::singleShot(0, this, &DesktopWindowManager::updateAllVisibility);
    });

    // 4. Nobody can see the desktop.
    const auto pauseOn = [this](bool DesktopWindowManager::*flag, bool value) {
        // The returned lambda copies the flag and the value, as pauseOn itself is gone when the
        // signals fire. Each condition has its own flag, so waking the displays does not clear a
        // lock.
        return [this, flag, value] {
            this->*flag = value;
            applyPause();
        };
    };
    connect(&m_session, &SessionSignals::screensDidSleep, this,
            pauseOn(&DesktopWindowManager::m_displaysAsleep, true));
    connect(&m_session, &SessionSignals::screensDidWake, this,
            pauseOn(&DesktopWindowManager::m_displaysAsleep, false));
    connect(&m_session, &SessionSignals::sessionDidResignActive, this,
            pauseOn(&DesktopWindowManager::m_sessionInactive, true));
    connect(&m_session, &SessionSignals::sessionDidBecomeActive, this,
            pauseOn(&DesktopWindowManager::m_sessionInactive, false));
    connect(&m_session, &SessionSignals::screenIsLocked, this,
            pauseOn(&DesktopWindowManager::m_screenLocked, true));
    connect(&m_session, &SessionSignals::screenIsUnlocked, this,
            pauseOn(&DesktopWindowManager::m_screenLocked, false));

    // 5, 6. Displays.
    connect(&m_displays, &DisplayArrangement::screensChanged, &m_displayDebounce,
            qOverload<>(&QTimer::start));
    connect(&m_displayDebounce, &QTimer::timeout, this, [this] { displaysChanged(false); });
    // Forced, so the frames are treated as after a change even when the signature equals the last
    // one.
    displaysChanged(true);

    // 7. Mirrors and stacking follow "layer" and "allDisplays".
    connect(&m_restackDebounce, &QTimer::timeout, this, [this] {
        refreshMirrors();
        restack();
    });
    connect(&m_store, &AppStore::widgetsChanged, this, &DesktopWindowManager::watchMirrorSettings);
    watchMirrorSettings();
}

// Renews its connections whenever the widget list changes, then compares the two settings of all
// widgets with the last known ones. The restack timer starts only on a difference, so edits to
// other settings cause no restack.
void DesktopWindowManager::watchMirrorSettings()
{
    for (const auto& bag : m_mirrorSettingBags)
        disconnect(bag);
    m_mirrorSettingBags.clear();
    QHash<QUuid, QString> settings;
    for (const WidgetModelPtr& model : m_store.widgets()) {
        settings.insert(model->id(), mirrorSettingsText(*model));
        // A shared pointer held by a connection on the model itself would keep the model alive.
        std::weak_ptr<WidgetModel> weak = model;
        m_mirrorSettingBags.append(
            connect(model.get(), &WidgetModel::configChanged, this, [this, weak] {
                const auto m = weak.lock();
                if (!m)
                    return;
                const QString text = mirrorSettingsText(*m);
                if (m_mirrorSettings.value(m->id()) == text)
                    return;
                m_mirrorSettings.insert(m->id(), text);
                m_restackDebounce.start();
            }));
    }
    if (settings != m_mirrorSettings) {
        m_mirrorSettings = settings;
        m_restackDebounce.start();
    }
}

// Closes the panels of widgets that have left the store, makes those of new ones and keeps the
// rest, so it can run after any change to the list.
void DesktopWindowManager::syncPanels()
{
    const QList<WidgetModelPtr>& widgets = m_store.widgets();
    QSet<QUuid> ids;
    for (const WidgetModelPtr& model : widgets)
        ids.insert(model->id());

    for (auto it = m_panels.begin(); it != m_panels.end();) {
        if (ids.contains(it->first)) {
            ++it;
            continue;
        }
        const QUuid id = it->first;
        closePanel(*it->second);
        it = m_panels.erase(it);
        if (auto bag = m_hiddenBags.find(id); bag != m_hiddenBags.end()) {
            disconnect(bag->second);
            m_hiddenBags.erase(bag);
        }
        if (auto mirrors = m_mirrors.find(id); mirrors != m_mirrors.end()) {
            for (auto& [key, mirror] : mirrors->second)
                closePanel(*mirror);
            m_mirrors.erase(mirrors);
        }
    }

    for (const WidgetModelPtr& model : widgets) {
        if (m_panels.count(model->id()))
            continue;
        auto made = m_panels.emplace(model->id(),
                                     std::make_unique<WidgetPanel>(model, m_store, m_displays));
        watchTour(*made.first->second);
        std::weak_ptr<WidgetModel> weak = model;
        m_hiddenBags[model->id()] =
            connect(model.get(), &WidgetModel::hiddenChanged, this, [this, weak] {
                // Runs on the next turn and reads the hidden flag then, so two quick flips end on
                // the last state; the model may be gone by that time.
                QTimer::singleShot(0, this, [this, weak] {
                    if (auto m = weak.lock())
                        updateVisibility(m);
                });
            });
    }

    refreshMirrors();
    updateAllVisibility();
    // Last, because updateVisibility brings newly shown panels to the front whatever their layer.
    restack();
}

void DesktopWindowManager::closePanel(WidgetPanel& panel)
{
    panel.orderOut();
    panel.close();
}

// Shows or hides the main panel and its mirrors as one; they are shown only when neither the
// widget's own flag nor "hide all" is set.
void DesktopWindowManager::updateVisibility(const WidgetModelPtr& model)
{
    const auto it = m_panels.find(model->id());
    if (it == m_panels.end())
        return;
    QList<WidgetPanel*> panels{it->second.get()};
    panels += mirrors(model->id());
    if (!model->hidden() && !m_store.edit().allHidden()) {
        for (WidgetPanel* panel : panels) {
            // Raising a panel that is already shown would upset the layer order.
            if (!panel->isVisible())
                panel->orderFront();
        }
        return;
    }
    for (WidgetPanel* panel : panels)
        panel->orderOut();
    model->setVisible(false);
}

void DesktopWindowManager::updateAllVisibility()
{
    for (const WidgetModelPtr& model : m_store.widgets())
        updateVisibility(model);
}

// Gives the order to raise panels in, bottom first. Layers 1, 0, 1 for A, B, C give B, A, C: the
// stable sort keeps A before C, so among equals the later in the list ends on top.
QList<WidgetModelPtr> DesktopWindowManager::restackOrder(const QList<WidgetModelPtr>& widgets,
                                                         bool allHidden)
{
    if (allHidden)
        return {};
    QList<WidgetModelPtr> order;
    for (const WidgetModelPtr& model : widgets) {
        if (!model->hidden())
            order.append(model);
    }
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        return layerOf(*a) < layerOf(*b);
    });
    return order;
}

void DesktopWindowManager::restack()
{
    for (const WidgetModelPtr& model : restackOrder(m_store.widgets(), m_store.edit().allHidden())) {
        if (WidgetPanel* p = panel(model->id()))
            p->orderFront();
        for (WidgetPanel* mirror : mirrors(model->id()))
            mirror->orderFront();
    }
}

// Moves each widget to the frame that DisplayGeometry picks for the displays now present, passing
// on the frame remembered for this set of displays, if any.
void DesktopWindowManager::displaysChanged(bool force)
{
    const ScreenArrangement screens = m_displays.arrangement();
    // While no display is reported, the frames and the last signature stay as they are.
    if (screens.screens.isEmpty())
        return;
    const QString signature = DisplayIdentity::screenSignature(screens.screens);
    const bool changed = force || signature != LastScreenSignature::get();
    LastScreenSignature::set(signature);
    for (const WidgetModelPtr& model : m_store.widgets()) {
        const CodableRect frame = model->frame();
        const auto found = model->displayFrames().constFind(signature);
        const std::optional<CodableRect> remembered = found != model->displayFrames().constEnd()
            ? std::optional<CodableRect>(*found)
            : std::nullopt;
        const CodableRect target = DisplayGeometry::displayTarget(frame, remembered, changed, screens);
        if (target == frame) {
            if (!remembered) {
                // Remembered without a save: nothing the user changed.
                auto frames = model->displayFrames();
                frames.insert(signature, frame);
                model->setDisplayFrames(frames);
            }
        } else {
            model->setFrame(target);
        }
    }
    // A frame counts from the first screen's bottom edge: when that screen changed height,
    // every panel moves on screen, not only those whose frame changed.
    for (auto& [id, panel] : m_panels)
        panel->refreshFrame();
    refreshMirrors();
}

void DesktopWindowManager::refreshMirrors()
{
    for (const WidgetModelPtr& model : m_store.widgets())
        refreshMirrors(model);
}

// Brings one widget's mirrors in line with the display keys wanted for it: closes the others, adds
// the missing ones, then refreshes the frames of all.
void DesktopWindowManager::refreshMirrors(const WidgetModelPtr& model)
{
    const ScreenArrangement screens = m_displays.arrangement();
    const QStringList wanted = DisplayGeometry::wantedMirrorKeys(
        model->frame(), model->boolean(QStringLiteral("allDisplays"), false), screens);
    // operator[] makes an entry if there is none; one left empty is erased again below.
    auto& mirrors = m_mirrors[model->id()];
    for (auto it = mirrors.begin(); it != mirrors.end();) {
        if (wanted.contains(it->first)) {
            ++it;
            continue;
        }
        closePanel(*it->second);
        it = mirrors.erase(it);
    }
    for (const QString& key : wanted) {
        if (!mirrors.count(key)) {
            auto made = mirrors.emplace(
                key, std::make_unique<WidgetPanel>(model, m_store, m_displays, key));
            watchTour(*made.first->second);
        }
    }
    for (auto& [key, mirror] : mirrors)
        mirror->refreshFrame();
    if (mirrors.empty())
        m_mirrors.erase(model->id());
    // Gives new mirrors the same visibility as the main panel.
    updateVisibility(model);
}

void DesktopWindowManager::applyPause()
{
    const bool paused = isPaused();
    m_ticker.setPaused(paused);
    if (m_systemMonitorPaused)
        m_systemMonitorPaused(paused);
}

void DesktopWindowManager::bringToFront(WidgetModel& model)
{
    const auto& widgets = m_store.widgets();
    // Starts at minus infinity because layers can all be negative: with -5 and -3 the top is -3
    // and the model gets -2, where a start of 0 would give 1.
    double top = widgets.isEmpty() ? 0 : -std::numeric_limits<double>::infinity();
    for (const WidgetModelPtr& w : widgets)
        top = std::max(top, layerOf(*w));
    // No panel is raised here; once configChanged reports the new layer, the restack timer starts.
    model.setNumber(QStringLiteral("layer"), top + 1);
}

void DesktopWindowManager::sendToBack(WidgetModel& model)
{
    const auto& widgets = m_store.widgets();
    double bottom = widgets.isEmpty() ? 0 : std::numeric_limits<double>::infinity();
    for (const WidgetModelPtr& w : widgets)
        bottom = std::min(bottom, layerOf(*w));
    // Layers 0 and 2 give -1; negative values are fine, as only the order counts.
    model.setNumber(QStringLiteral("layer"), bottom - 1);
}

// Unhides the widget and ends "hide all", then raises its panel at once, as the handlers for both
// flags run a turn later, and blinks it to 30 % opacity and back in 400 ms.
void DesktopWindowManager::reveal(const QUuid& id)
{
    const WidgetModelPtr model = m_store.model(id);
    if (!model)
        return;
    model->setHidden(false);
    m_store.edit().setAllHidden(false);
    WidgetPanel* p = panel(id);
    if (!p)
        return;
    p->orderFront();
    // The panel is the parent, so destroying it mid-blink takes the animation along; otherwise the
    // group deletes itself when done.
    auto* blink = new QSequentialAnimationGroup(p);
    auto* fade = new QPropertyAnimation(p, "windowOpacity", blink);
    fade->setDuration(150);
    fade->setEndValue(0.3);
    auto* back = new QPropertyAnimation(p, "windowOpacity", blink);
    back->setDuration(250);
    back->setEndValue(1.0);
    blink->addAnimation(fade);
    blink->addAnimation(back);
    blink->start(QAbstractAnimation::DeleteWhenStopped);
}

WidgetPanel* DesktopWindowManager::panel(const QUuid& id) const
{
    const auto it = m_panels.find(id);
    return it == m_panels.end() ? nullptr : it->second.get();
}

QList<WidgetPanel*> DesktopWindowManager::mirrors(const QUuid& id) const
{
    QList<WidgetPanel*> out;
    const auto it = m_mirrors.find(id);
    if (it == m_mirrors.end())
        return out;
    for (const auto& [key, mirror] : it->second)
        out.append(mirror.get());
    return out;
}

void DesktopWindowManager::watchTour(WidgetPanel& panel)
{
    connect(&panel, &WidgetPanel::keyboardTourRequested, this,
            [this, from = &panel](bool forward, quint32 time) { moveKeyboard(from, forward, time); });
}

// Works the order out afresh from the geometry of all visible panels and mirrors, so it follows
// moved widgets and does not depend on the order in the maps.
QList<WidgetPanel*> DesktopWindowManager::readingOrder() const
{
    QList<WidgetPanel*> shown;
    for (const auto& [id, panel] : m_panels)
        if (panel->isVisible())
            shown.append(panel.get());
    for (const auto& [id, mirrors] : m_mirrors)
        for (const auto& [key, mirror] : mirrors)
            if (mirror->isVisible())
                shown.append(mirror.get());
    QList<QRect> frames;
    for (const WidgetPanel* panel : std::as_const(shown))
        frames.append(panel->geometry());
    QList<WidgetPanel*> ordered;
    // order() gives indices into frames, which matches shown entry by entry.
    for (qsizetype i : ReadingOrder::order(frames))
        ordered.append(shown.at(i));
    return ordered;
}

bool DesktopWindowManager::enterWidgets()
{
    const QList<WidgetPanel*> ordered = readingOrder();
    // With nothing visible the keyboard stays where it was, and false tells the caller so.
    if (ordered.isEmpty())
        return false;
    ordered.first()->takeKeyboard(0);
    return true;
}

void DesktopWindowManager::moveKeyboard(const WidgetPanel* from, bool forward, quint32 time)
{
    const QList<WidgetPanel*> ordered = readingOrder();
    // The cast only matches the list's pointer type for the search; a panel that is not visible
    // gives -1.
    const qsizetype at = ordered.indexOf(const_cast<WidgetPanel*>(from));
    const qsizetype next = ReadingOrder::step(ordered.size(), at, forward);
    if (next >= 0 && next != at)
        ordered.at(next)->takeKeyboard(time);
}
