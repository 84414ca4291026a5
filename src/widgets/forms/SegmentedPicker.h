#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QButtonGroup;
class QToolButton;

/// A row of mutually exclusive segments; `activated` reports a choice the user made.
class SegmentedPicker final : public QWidget {
    Q_OBJECT
public:
    struct Segment {
        QString label;
        /// Drawn instead of the label when symbols have glyphs; the label becomes the tool tip.
        QString symbol;
    };

    explicit SegmentedPicker(const QList<Segment>& segments, QWidget* parent = nullptr);

    int currentIndex() const;
    /// Shows a segment as chosen without reporting it; -1 chooses none.
    void setCurrentIndex(int index);
    int count() const;
    QToolButton* segment(int index) const;

Q_SIGNALS:
    void activated(int index);

private:
    QButtonGroup* m_group;
};
