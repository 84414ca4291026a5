#pragma once

#include "Theme.h"
#include "ThemeEnums.h"

#include <QWidget>

class Studio;
class QVBoxLayout;

/// Studio's Appearance section: the built-in themes as swatches, then every setting of the
/// current theme (material, colours, font, corners, padding, opacity, shadow, border) with a
/// live preview.
class AppearanceSection final : public QWidget {
    Q_OBJECT
public:
    explicit AppearanceSection(Studio& studio, QWidget* parent = nullptr);

private:
    void rebuild();

    Studio& m_studio;
    QVBoxLayout* m_controls = nullptr;
    /// What the controls were built for: another theme or material needs other controls.
    QString m_shownName;
    MaterialStyle m_shownMaterial = MaterialStyle::glass;
    Theme m_shown;
};
