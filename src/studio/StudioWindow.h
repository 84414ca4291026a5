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

private:
    void buildMenus();
    QWidget* buildSidebar();
    void showSection(StudioSection section);

    Studio& m_studio;
    QListWidget* m_sidebar = nullptr;
    QWidget* m_contentHost = nullptr;
    QWidget* m_section = nullptr;
};
