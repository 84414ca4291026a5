#include "HotKeys.h"

#include "HotKeyGrabber.h"

#include <QTimer>

HotKeys::HotKeys(std::unique_ptr<HotKeyGrabber> grabber, bool testMode, QObject* parent)
    : QObject(parent), m_grabber(std::move(grabber)), m_testMode(testMode)
{
    if (m_grabber)
        connect(m_grabber.get(), &HotKeyGrabber::pressed, this, [this](quint32 id) {
            // The action runs after the key event has been handled, never inside it.
            QTimer::singleShot(0, this, [this, id] { run(id); });
        });
}

HotKeys::~HotKeys() = default;

QList<HotKeys::Binding> HotKeys::standardBindings(std::function<void()> toggleEditing,
                                                  std::function<void()> toggleHidden,
                                                  std::function<void()> openStudio,
                                                  std::function<void()> tidy,
                                                  std::function<void()> enterWidgets)
{
    const Qt::KeyboardModifiers metaAlt = Qt::MetaModifier | Qt::AltModifier;
    return {{1, Qt::Key_E, metaAlt, QStringLiteral("Meta+Alt+E"), std::move(toggleEditing)},
            {2, Qt::Key_W, metaAlt, QStringLiteral("Meta+Alt+W"), std::move(toggleHidden)},
            {3, Qt::Key_G, metaAlt, QStringLiteral("Meta+Alt+G"), std::move(openStudio)},
            {4, Qt::Key_T, metaAlt, QStringLiteral("Meta+Alt+T"), std::move(tidy)},
            {5, Qt::Key_K, metaAlt, QStringLiteral("Meta+Alt+K"), std::move(enterWidgets)}};
}

void HotKeys::setBindings(const QList<Binding>& bindings)
{
    m_bindings = bindings;
    if (m_enabled) {
        // Off and on again, so exactly the new list is registered.
        setEnabled(false);
        setEnabled(true);
    }
}

void HotKeys::setEnabled(bool on)
{
    if (m_testMode || on == m_enabled)
        return;
    m_enabled = on;
    for (quint32 id : std::as_const(m_registered))
        m_grabber->ungrab(id);
    m_registered.clear();
    QStringList failed;
    if (on && m_grabber) {
        for (const Binding& binding : std::as_const(m_bindings)) {
            if (m_grabber->grab(binding.id, binding.key, binding.modifiers))
                m_registered.append(binding.id);
            else
                failed.append(binding.label);
        }
    }
    if (failed != m_failed) {
        m_failed = failed;
        Q_EMIT failuresChanged();
    }
}

QStringList HotKeys::registeredLabels() const
{
    QStringList labels;
    for (const Binding& binding : m_bindings) {
        if (m_registered.contains(binding.id))
            labels.append(binding.label);
    }
    return labels;
}

void HotKeys::run(quint32 id)
{
    for (const Binding& binding : std::as_const(m_bindings)) {
        if (binding.id == id) {
            if (binding.action)
                binding.action();
            return;
        }
    }
}
