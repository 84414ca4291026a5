#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QButtonGroup;
class QToolButton;

/// A row of mutually exclusive segments; `activated` reports a choice the user made. Operated
/// as a radio group: only the chosen segment takes Tab, the arrow keys move the choice.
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// The chosen segment (the first when none is) is the group's one Tab stop.
    void updateTabStop();
    /// Chooses the enabled segment `delta` steps from `from`, around the ends, as the user.
    void step(int from, int delta);

    QButtonGroup* m_group;
};
