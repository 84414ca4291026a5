#pragma once

#include "WidgetItem.h"

#include <QObject>
#include <QPointer>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class AppStore;
class QEvent;

/// A two-way binding of one configuration key, for configuration forms.
template <typename T>
struct ConfigBinding final {
    std::function<T()> get;
    std::function<void(const T&)> set;
};

/// The live form of one widget of the active profile, watched and changed by its panel, its
/// view and its configuration form. Real changes of frame, config or hidden ask the store for a
/// delayed save; config changes of zones also bump the zone revision.
class WidgetModel final : public QObject {
    Q_OBJECT
public:
    explicit WidgetModel(const WidgetItem& item);

    QUuid id() const { return m_id; }
    WidgetKind kind() const { return m_kind; }
    CodableRect frame() const { return m_frame; }
    const QMap<QString, CodableRect>& displayFrames() const { return m_displayFrames; }
    const ConfigMap& config() const { return m_config; }
    bool hidden() const { return m_hidden; }
    bool isVisible() const { return m_isVisible; }

    void setFrame(const CodableRect& frame);
    void setFrame(double x, double y, double w, double h) { setFrame(CodableRect{x, y, w, h}); }
    void setDisplayFrames(const QMap<QString, CodableRect>& frames) { m_displayFrames = frames; }
    void setConfig(const ConfigMap& config);
    void setHidden(bool hidden);
    void setVisible(bool visible);

    /// The record to save.
    WidgetItem item() const;

    // Typed reads: the default when the key is missing or holds another type.
    QString text(const QString& key, const QString& defaultValue = {}) const;
    bool boolean(const QString& key, bool defaultValue) const;
    double number(const QString& key, double defaultValue) const;
    QStringList list(const QString& key) const;
    /// A finite number limited to [lowest, highest]; a non-finite one gives the default as is.
    double clampedNumber(const QString& key, double defaultValue, double lowest,
                         double highest) const;

    // Typed writes; each replaces the whole config, so subscribers see one change.
    void setBool(const QString& key, bool value);
    void setNumber(const QString& key, double value);
    void setText(const QString& key, const QString& value);
    void setList(const QString& key, const QStringList& value);
    void setValue(const QString& key, const std::optional<ConfigValue>& value);

    ConfigBinding<bool> boolBinding(const QString& key, bool defaultValue);
    ConfigBinding<double> numberBinding(const QString& key, double defaultValue);
    ConfigBinding<QString> textBinding(const QString& key, const QString& defaultValue);

    /// The config title, else a label's text, else the kind's title.
    QString title() const;

    // Key input routed by the panel; only the installing owner removes it.
    using KeyHandler = std::function<bool(QEvent*)>;
    void installKeyHandler(QObject* owner, KeyHandler handler);
    void removeKeyHandler(QObject* owner);
    bool handleKey(QEvent* event) const;
    bool hasKeyHandler() const { return bool(m_keyHandler); }

    void setStore(AppStore* store);
    /// The store that holds this widget, while it exists.
    AppStore* store() const;

Q_SIGNALS:
    void frameChanged(const CodableRect& frame);
    void configChanged(const ConfigMap& config);
    void hiddenChanged(bool hidden);
    void isVisibleChanged(bool visible);

private:
    void requestSave();

    const QUuid m_id;
    const WidgetKind m_kind;
    CodableRect m_frame;
    QMap<QString, CodableRect> m_displayFrames;
    ConfigMap m_config;
    bool m_hidden = false;
    bool m_isVisible = true;
    KeyHandler m_keyHandler;
    QPointer<QObject> m_keyHandlerOwner;
    QPointer<QObject> m_store; // the AppStore; held weakly

};

using WidgetModelPtr = std::shared_ptr<WidgetModel>;
