/*
 * Holds the live state of one widget, built from a stored WidgetItem and turned back into one by
 * item(). The setters for frame, config and hidden ignore an equal value, then assign, emit their
 * signal and ask the store to schedule a save. setVisible() stops after the signal, since item()
 * does not carry visibility. Typed config writes pass through setValue() to setConfig(), while
 * typed reads use a fallback when the value does not convert.
 */
#include "WidgetModel.h"

#include "AppStore.h"
#include "Catalogue.h"
#include "LastScreenSignature.h"
#include "ZoneBus.h"

#include <cmath>

namespace {
// Sizes are saved as magnitudes and the origin stays put: x 10, w -50 becomes x 10, w 50.
CodableRect forSaving(const CodableRect& r) { return {r.x, r.y, std::abs(r.w), std::abs(r.h)}; }
} // namespace

WidgetModel::WidgetModel(const WidgetItem& item)
    : m_id(item.id), m_kind(item.kind), m_frame(item.frame), m_displayFrames(item.displayFrames),
      m_config(item.config), m_hidden(item.hidden)
{
}

void WidgetModel::setFrame(const CodableRect& frame)
{
    if (frame == m_frame)
        return;
    m_frame = frame;
    // A non-finite frame becomes the current one but is not remembered for this screen
    // arrangement.
    if (frame.isFinite())
        m_displayFrames.insert(LastScreenSignature::get(), frame);
    Q_EMIT frameChanged(m_frame);
    requestSave();
}

void WidgetModel::setConfig(const ConfigMap& given)
{
    ConfigMap config = given;
    // Dropped before the comparison, so a map that merely adds such a value to a storable config
    // counts as unchanged.
    config.removeIf([](const auto& entry) { return !entry.value().isStorable(); });
    if (config == m_config)
        return;
    m_config = config;
    Q_EMIT configChanged(m_config);
    requestSave();
    // Comes after the assignment, so whoever reacts to the bus reads the new config.
    if (m_kind == WidgetKind::zone)
        ZoneBus::shared().bump();
}

void WidgetModel::setHidden(bool hidden)
{
    if (hidden == m_hidden)
        return;
    m_hidden = hidden;
    Q_EMIT hiddenChanged(hidden);
    requestSave();
}

void WidgetModel::setVisible(bool visible)
{
    if (visible == m_isVisible)
        return;
    m_isVisible = visible;
    Q_EMIT isVisibleChanged(visible);
}

WidgetItem WidgetModel::item() const
{
    WidgetItem out;
    out.id = m_id;
    out.kind = m_kind;
    out.frame = forSaving(m_frame);
    out.config = m_config;
    out.hidden = m_hidden;
    // Checked here as well because the constructor takes stored frames as they are, without the
    // test in setFrame().
    for (auto it = m_displayFrames.cbegin(); it != m_displayFrames.cend(); ++it) {
        if (it.value().isFinite())
            out.displayFrames.insert(it.key(), forSaving(it.value()));
    }
    return out;
}

QString WidgetModel::text(const QString& key, const QString& defaultValue) const
{
    return m_config.value(key).toString().value_or(defaultValue);
}

bool WidgetModel::boolean(const QString& key, bool defaultValue) const
{
    // Looks the key up first, so a missing one gives the default and not whatever an empty
    // ConfigValue converts to.
    const auto it = m_config.constFind(key);
    return it == m_config.cend() ? defaultValue : it->toBool().value_or(defaultValue);
}

double WidgetModel::number(const QString& key, double defaultValue) const
{
    return m_config.value(key).toNumber().value_or(defaultValue);
}

QStringList WidgetModel::list(const QString& key) const
{
    return m_config.value(key).toList().value_or(QStringList());
}

double WidgetModel::clampedNumber(const QString& key, double defaultValue, double lowest,
                                  double highest) const
{
    const double value = number(key, defaultValue);
    // The default is returned without clamping. With limits 0 to 10, a stored 12 gives 10, but a
    // stored NaN with default 20 gives 20.
    if (!std::isfinite(value))
        return defaultValue;
    return std::min(std::max(value, lowest), highest);
}

void WidgetModel::setBool(const QString& key, bool value) { setValue(key, ConfigValue(value)); }
void WidgetModel::setNumber(const QString& key, double value) { setValue(key, ConfigValue(value)); }
void WidgetModel::setText(const QString& key, const QString& value)
{
    setValue(key, ConfigValue(value));
}
void WidgetModel::setList(const QString& key, const QStringList& value)
{
    setValue(key, ConfigValue(value));
}

void WidgetModel::setValue(const QString& key, const std::optional<ConfigValue>& value)
{
    // A non-finite number is refused; the key keeps what it held.
    if (value && !value->isStorable())
        return;
    // Edits a copy because setConfig() compares with the current map; changed in place, the two
    // would match and neither signal nor save would follow.
    ConfigMap next = m_config;
    if (value)
        next.insert(key, *value);
    else
        next.remove(key);
    setConfig(next);
}

// The lambdas capture `this`, so a binding must not be used after its model is destroyed. The same
// goes for the number and text bindings.
ConfigBinding<bool> WidgetModel::boolBinding(const QString& key, bool defaultValue)
{
    return {[this, key, defaultValue] { return boolean(key, defaultValue); },
            [this, key](const bool& v) { setBool(key, v); }};
}

ConfigBinding<double> WidgetModel::numberBinding(const QString& key, double defaultValue)
{
    return {[this, key, defaultValue] { return number(key, defaultValue); },
            [this, key](const double& v) { setNumber(key, v); }};
}

ConfigBinding<QString> WidgetModel::textBinding(const QString& key, const QString& defaultValue)
{
    return {[this, key, defaultValue] { return text(key, defaultValue); },
            [this, key](const QString& v) { setText(key, v); }};
}

QString WidgetModel::title() const
{
    const QString own = text(QStringLiteral("title"));
    if (!own.isEmpty())
        return own;
    if (m_kind == WidgetKind::label)
        return text(QStringLiteral("text"), QStringLiteral("Label"));
    return Catalogue::kindTitle(m_kind);
}

void WidgetModel::installKeyHandler(QObject* owner, KeyHandler handler)
{
    m_keyHandler = std::move(handler);
    m_keyHandlerOwner = owner;
}

void WidgetModel::removeKeyHandler(QObject* owner)
{
    // Only the current owner can clear the handler, so an earlier owner that goes away late does
    // not remove its successor's.
    if (m_keyHandlerOwner == owner) {
        m_keyHandler = nullptr;
        m_keyHandlerOwner = nullptr;
    }
}

bool WidgetModel::handleKey(QEvent* event) const
{
    return m_keyHandler ? m_keyHandler(event) : false;
}

void WidgetModel::setStore(AppStore* store) { m_store = store; }

AppStore* WidgetModel::store() const { return qobject_cast<AppStore*>(m_store.data()); }

void WidgetModel::requestSave()
{
    // Without a store the cast gives null, and the change stays in memory.
    if (auto* store = qobject_cast<AppStore*>(m_store.data()))
        store->scheduleSave();
}
