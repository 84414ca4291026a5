/*
 * Keeps the global shortcuts registered in one of two ways, through the desktop's own shortcut
 * service or by grabbing keys. Changes to the service, the bindings or the on/off switch lead to
 * apply, which releases whatever is held and registers afresh on the route that route() works out
 * at that moment. While the service's availability is unknown nothing is registered, and its
 * signal brings control back to apply. Presses from both sides meet in runSoon as a binding id,
 * and the action runs from the event loop.
 */
#include "HotKeys.h"

#include "GlobalShortcutService.h"
#include "GlobalShortcutsPortal.h"
#include "HotKeyGrabber.h"

#include <QTimer>

HotKeys::HotKeys(std::unique_ptr<HotKeyGrabber> grabber, bool testMode, QObject* parent)
    : QObject(parent), m_grabber(std::move(grabber)), m_testMode(testMode)
{
    // The grabber may be null; grabAll then registers nothing and reports no failures.
    if (m_grabber)
        connect(m_grabber.get(), &HotKeyGrabber::pressed, this, &HotKeys::runSoon);
}

HotKeys::~HotKeys() = default;

QList<HotKeys::Binding> HotKeys::standardBindings(std::function<void()> toggleEditing,
                                                  std::function<void()> toggleHidden,
                                                  std::function<void()> openStudio,
                                                  std::function<void()> tidy,
                                                  std::function<void()> enterWidgets)
{
    const Qt::KeyboardModifiers metaAlt = Qt::MetaModifier | Qt::AltModifier;
    // The number identifies a binding to the grabber and the short name identifies it to the
    // service. Lookups stop at the first match, so both have to be unique in the list.
    return {{1, Qt::Key_E, metaAlt, QStringLiteral("Meta+Alt+E"), std::move(toggleEditing),
             QStringLiteral("edit"), QStringLiteral("Edit layout")},
            {2, Qt::Key_W, metaAlt, QStringLiteral("Meta+Alt+W"), std::move(toggleHidden),
             QStringLiteral("hide"), QStringLiteral("Hide / show all widgets")},
            {3, Qt::Key_G, metaAlt, QStringLiteral("Meta+Alt+G"), std::move(openStudio),
             QStringLiteral("studio"), QStringLiteral("Open Studio")},
            {4, Qt::Key_T, metaAlt, QStringLiteral("Meta+Alt+T"), std::move(tidy),
             QStringLiteral("tidy"), QStringLiteral("Tidy up now (run rules)")},
            {5, Qt::Key_K, metaAlt, QStringLiteral("Meta+Alt+K"), std::move(enterWidgets),
             QStringLiteral("keyboard"), QStringLiteral("Keyboard to the widgets")}};
}

void HotKeys::setService(std::unique_ptr<GlobalShortcutService> service)
{
    // Registers nothing by itself; that is left to setEnabled and to the signals connected below.
    // Without a service, route() gives x11.
    m_service = std::move(service);
    if (!m_service)
        return;
    connect(m_service.get(), &GlobalShortcutService::availabilityKnown, this, [this] {
        apply();
        Q_EMIT routeChanged();
    });
    connect(m_service.get(), &GlobalShortcutService::failed, this, [this] {
        // Refused: the X grab is all there is left.
        m_serviceFailed = true;
        // Cleared before apply, so that releaseAll does not ask the service to unregister what it
        // has just refused. m_serviceFailed stays set, which keeps route() on the grabs even if
        // the service still reports itself as present.
        m_serviceHolds = false;
        apply();
        Q_EMIT routeChanged();
    });
    connect(m_service.get(), &GlobalShortcutService::triggersChanged, this,
            &HotKeys::routeChanged);
    connect(m_service.get(), &GlobalShortcutService::activated, this, [this](const QString& name) {
        // An activation that arrives after the shortcuts were released must not run anything.
        if (!m_serviceHolds)
            return;
        for (const Binding& binding : std::as_const(m_bindings)) {
            if (binding.name == name) {
                runSoon(binding.id);
                return;
            }
        }
    });
}

void HotKeys::setBindings(const QList<Binding>& bindings)
{
    // The old list can be replaced before its grabs are released, because releaseAll goes by the
    // ids in m_registered and not by the bindings. While disabled, the new list is just stored.
    m_bindings = bindings;
    if (m_enabled) {
        // Off and on again, so exactly the new list is registered.
        setEnabled(false);
        setEnabled(true);
    }
}

void HotKeys::setEnabled(bool on)
{
    // In test mode the switch never moves. Setting the current state again does nothing, so held
    // shortcuts are not dropped and taken anew.
    if (m_testMode || on == m_enabled)
        return;
    m_enabled = on;
    apply();
}

// Worked out afresh on each call, so it can change between two calls of apply. A refusal outranks
// availability: a service that is present but has failed gives x11FocusOnly.
HotKeys::Route HotKeys::route() const
{
    if (!m_service)
        return Route::x11;
    if (m_serviceFailed)
        return Route::x11FocusOnly;
    switch (m_service->availability()) {
    case GlobalShortcutService::Availability::Unknown: return Route::pending;
    case GlobalShortcutService::Availability::Present: return Route::service;
    case GlobalShortcutService::Availability::Absent: break;
    }
    return Route::x11FocusOnly;
}

void HotKeys::apply()
{
    // Comes first because the route may differ from the one used last time; what to release is
    // read from what was recorded as held, not from route().
    releaseAll();
    QStringList failed;
    if (m_enabled) {
        switch (route()) {
        case Route::pending:
            // Nothing is held until the desktop says whether it registers shortcuts itself.
            if (!m_probed) {
                // One probe is enough: switching off and on while the answer is still due does not
                // ask again.
                m_probed = true;
                m_service->probe();
            }
            break;
        case Route::service: {
            QList<GlobalShortcutService::Shortcut> shortcuts;
            for (const Binding& binding : std::as_const(m_bindings))
                shortcuts.append({binding.name, binding.description,
                                  GlobalShortcutsPortal::preferredTrigger(binding.key,
                                                                          binding.modifiers)});
            m_service->registerShortcuts(shortcuts);
            // Counts as held from the request on, without waiting for an answer; a refusal comes
            // later through the failed signal.
            m_serviceHolds = true;
            break;
        }
        case Route::x11:
        case Route::x11FocusOnly:
            failed = grabAll();
            break;
        }
    }
    // Signals only a real change, for example from no failures to one label. Switching off or
    // moving to the service leaves the list empty, which clears earlier failures.
    if (failed != m_failed) {
        m_failed = failed;
        Q_EMIT failuresChanged();
    }
}

void HotKeys::releaseAll()
{
    if (m_serviceHolds) {
        m_service->unregisterShortcuts();
        m_serviceHolds = false;
    }
    // m_grabber needs no null check, since ids get into m_registered only through a successful
    // grab.
    for (quint32 id : std::as_const(m_registered))
        m_grabber->ungrab(id);
    m_registered.clear();
}

QStringList HotKeys::grabAll()
{
    QStringList failed;
    if (m_grabber) {
        for (const Binding& binding : std::as_const(m_bindings)) {
            // One refused key does not stop the rest: if Meta+Alt+T is taken, the other four
            // standard bindings are still held and only that label is returned.
            if (m_grabber->grab(binding.id, binding.key, binding.modifiers))
                m_registered.append(binding.id);
            else
                failed.append(binding.label);
        }
    }
    return failed;
}

QString HotKeys::keysOf(quint32 id) const
{
    for (const Binding& binding : m_bindings) {
        if (binding.id != id)
            continue;
        // On this route the desktop decides the keys, so its trigger is shown when it reports one,
        // with our label as the fallback. An unknown id gives an empty string.
        if (route() == Route::service)
            return m_service->triggers().value(binding.name, binding.label);
        return binding.label;
    }
    return QString();
}

// Covers grabbed keys only, so the list is empty while the service holds the shortcuts.
QStringList HotKeys::registeredLabels() const
{
    QStringList labels;
    for (const Binding& binding : m_bindings) {
        if (m_registered.contains(binding.id))
            labels.append(binding.label);
    }
    return labels;
}

void HotKeys::runSoon(quint32 id)
{
    // The action runs after the key event has been handled, never inside it.
    QTimer::singleShot(0, this, [this, id] { run(id); });
}

// The id is looked up when the timer fires, so a binding removed since the press does nothing.
void HotKeys::run(quint32 id)
{
    for (const Binding& binding : std::as_const(m_bindings)) {
        if (binding.id == id) {
            // Calling an empty std::function would throw, so a binding without an action is passed
            // over.
            if (binding.action)
                binding.action();
            return;
        }
    }
}
