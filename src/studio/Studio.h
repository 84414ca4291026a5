#pragma once

#include "StudioHooks.h"
#include "StudioSection.h"
#include "StudioState.h"
#include "StudioWindow.h"

#include <QObject>
#include <QPointer>

#include <optional>

class AppStore;

/// Studio, the program's one ordinary window: `open` is the single way in (menus, first run,
/// hot key, the widgets' "Configure"). The window exists from `open` until it is closed; the
/// state outlives it, so Studio reopens where it was.
class Studio final : public QObject {
    Q_OBJECT
public:
    explicit Studio(AppStore& store, StudioHooks hooks = {}, QObject* parent = nullptr);
    ~Studio() override;

    StudioState& state() { return m_state; }
    AppStore& store() { return m_store; }
    const StudioHooks& hooks() const { return m_hooks; }
    void setHooks(StudioHooks hooks) { m_hooks = std::move(hooks); }
    /// The open window, if any.
    StudioWindow* window() const { return m_window; }

    /// Switches to `section` and selects `widget` when given, creates the window when there is
    /// none, and brings it to the front.
    void open(std::optional<StudioSection> section = std::nullopt,
              std::optional<QUuid> widget = std::nullopt);

    static constexpr int width = 1000;
    static constexpr int height = 660;
    static constexpr int minimumWidth = 820;
    static constexpr int minimumHeight = 520;

Q_SIGNALS:
    void windowOpened();

private:
    AppStore& m_store;
    StudioHooks m_hooks;
    StudioState m_state;
    QPointer<StudioWindow> m_window;
};
