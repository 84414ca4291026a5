#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class HotKeyGrabber;

/// The five desktop-wide shortcuts: holds the bindings, takes their combinations while enabled
/// (all or each one that no other program holds) and runs a binding's action on the next turn of
/// the event loop after its press.
class HotKeys final : public QObject {
    Q_OBJECT
public:
    struct Binding {
        quint32 id = 0;
        Qt::Key key = Qt::Key_unknown;
        Qt::KeyboardModifiers modifiers;
        QString label;
        std::function<void()> action;
    };

    /// In test mode nothing is ever grabbed. The grabber is owned from here on.
    HotKeys(std::unique_ptr<HotKeyGrabber> grabber, bool testMode, QObject* parent = nullptr);
    ~HotKeys() override;

    /// Meta+Alt+E, W, G, T and K, in that order, with the given actions.
    static QList<Binding> standardBindings(std::function<void()> toggleEditing,
                                           std::function<void()> toggleHidden,
                                           std::function<void()> openStudio,
                                           std::function<void()> tidy,
                                           std::function<void()> enterWidgets);

    const QList<Binding>& bindings() const { return m_bindings; }
    void setBindings(const QList<Binding>& bindings);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool on);
    /// The labels of the bindings in force, and of those another program holds.
    QStringList registeredLabels() const;
    QStringList failedLabels() const { return m_failed; }

Q_SIGNALS:
    /// The set of combinations that could not be taken changed.
    void failuresChanged();

private:
    void run(quint32 id);

    std::unique_ptr<HotKeyGrabber> m_grabber;
    const bool m_testMode;
    QList<Binding> m_bindings;
    QList<quint32> m_registered;
    QStringList m_failed;
    bool m_enabled = false;
};
