#pragma once

#include "StudioSection.h"

#include <QMainWindow>

class QListWidget;
class Studio;

/// The Studio window: a menu bar with the main menu's items, the sidebar of sections with the
/// edit-mode card and the quit button, and the current section. Deletes itself when closed.
class StudioWindow final : public QMainWindow {
    Q_OBJECT
public:
    explicit StudioWindow(Studio& studio, QWidget* parent = nullptr);

    /// The section view shown now.
    QWidget* sectionView() const { return m_section; }
    QListWidget* sidebar() const { return m_sidebar; }

    /// Sizes and centres the window on the primary screen so that all of it, frame included,
    /// is visible; on a small screen the minimum size shrinks too. Once the window manager's
    /// frame is first known, the window is placed again if the frame does not fit.
    void placeOnScreen();

protected:
    bool event(QEvent* event) override;

private:
    void buildMenus();
    QWidget* buildSidebar();
    void showSection(StudioSection section);

    Studio& m_studio;
    QListWidget* m_sidebar = nullptr;
    QWidget* m_contentHost = nullptr;
    QWidget* m_section = nullptr;
    bool m_frameKnown = false;
};
