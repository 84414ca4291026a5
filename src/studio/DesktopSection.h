#pragma once

#include <QWidget>

class QLabel;
class QListWidget;
class QScrollArea;
class Studio;
class WidgetDetails;

/// My Desktop: the active profile's widgets in list order, and the inspector of the selected
/// one (or a placeholder).
class DesktopSection final : public QWidget {
    Q_OBJECT
public:
    explicit DesktopSection(Studio& studio, QWidget* parent = nullptr);

    QListWidget* list() const { return m_list; }
    /// The inspector shown, if any.
    WidgetDetails* inspector() const;
    /// The placeholder's title shown in place of the inspector, if any.
    QString placeholderTitle() const;

private:
    void fillList();
    void showDetail();
    QWidget* placeholder(const QString& symbol, const QString& title, const QString& text);

    Studio& m_studio;
    QLabel* m_header;
    QListWidget* m_list;
    QScrollArea* m_detail;
    QObject* m_rowWatch = nullptr;
    bool m_fillQueued = false;
};
