#pragma once

#include "TrayPalette.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class AppStore;
class BigToggle;
class MenuRow;
class QLabel;
class QVBoxLayout;

/// What the popover asks of the rest of the program.
struct MenuBarHooks {
    std::function<void()> close;
    /// Opens Studio, at the gallery when `gallery` is true, else where it was.
    std::function<void(bool gallery)> openStudio;
    std::function<void()> quit;
    /// Runs every enabled organizer rule now; `done` receives the number of files moved.
    std::function<void(std::function<void(int)> done)> tidy;
    /// The program's memory footprint in bytes.
    std::function<double()> footprint;
    /// Why zones cannot take over the desktop's icons here (empty when they can).
    std::function<QString()> desktopIconsUnavailable;
    /// The keys of the shortcut doing what the command does (edit, hide, studio, tidy), as they
    /// stand; unset: the standard ones.
    std::function<QString(const QString& command)> shortcutKeys;
};

/// The tray popover's content: the two big switches, the profile chips, the command rows and
/// the footer. It reads and changes the store and its edit state directly and keeps only the
/// footprint and the last tidy result of its own.
class MenuBarView final : public QWidget {
    Q_OBJECT
public:
    MenuBarView(AppStore& store, MenuBarHooks hooks, QWidget* parent = nullptr);

    /// Each time the popover opens: the footprint read again, the tidy result cleared.
    void prepareToShow();
    std::optional<QString> tidyResult() const { return m_tidyResult; }
    /// Runs the "Tidy Up Now" row.
    void tidy();

private:
    void rebuild();
    void refreshToggles();
    QString keysFor(const char* command, const char* standard) const;
    QWidget* divider();

    AppStore& m_store;
    MenuBarHooks m_hooks;
    TrayPalette m_palette;
    double m_footprint = 0;
    std::optional<QString> m_tidyResult;
    QVBoxLayout* m_column = nullptr;
    QPointer<QWidget> m_content;
    QPointer<BigToggle> m_editToggle;
    QPointer<BigToggle> m_hideToggle;
    QPointer<QLabel> m_tidyLabel;
    bool m_rebuildQueued = false;
};
