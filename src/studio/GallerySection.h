#pragma once

#include <QWidget>

class AddedMark;
class QLineEdit;
class QVBoxLayout;
class Studio;

/// The Widget Gallery: search, one group of preset cards per category, "Add to Desktop".
class GallerySection final : public QWidget {
    Q_OBJECT
public:
    explicit GallerySection(Studio& studio, QWidget* parent = nullptr);

    QLineEdit* searchField() const { return m_search; }
    AddedMark& addedMark() const { return *m_added; }
    /// Adds the preset as its card's button does.
    void add(const QString& presetId);

private:
    void fill();
    void refreshButtons();

    Studio& m_studio;
    QLineEdit* m_search;
    QWidget* m_groups = nullptr;
    QVBoxLayout* m_groupsColumn = nullptr;
    AddedMark* m_added;
};
