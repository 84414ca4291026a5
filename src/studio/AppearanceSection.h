#pragma once

#include "Theme.h"
#include "ThemeEnums.h"

#include <QWidget>

class Studio;
class QVBoxLayout;

/// Studio's Appearance section: the built-in themes as swatches, then every setting of the
/// current theme (material, colours, font, corners, padding, opacity, shadow, border) with a
/// live preview. The swatches are one radio group: the chosen theme takes Tab, the arrow keys
/// choose another.
class AppearanceSection final : public QWidget {
    Q_OBJECT
public:
    explicit AppearanceSection(Studio& studio, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    /// Chooses the swatch `delta` places from `from` in reading order, if there is one.
    void chooseSwatch(QObject* from, int delta);

    Studio& m_studio;
    QVBoxLayout* m_controls = nullptr;
    /// What the controls were built for: another theme or material needs other controls.
    QString m_shownName;
    MaterialStyle m_shownMaterial = MaterialStyle::glass;
    Theme m_shown;
};
