#pragma once

#include "StudioSection.h"

#include <QWidget>

/// A section not built yet: its title and a line saying it is coming.
class ComingSection final : public QWidget {
    Q_OBJECT
public:
    explicit ComingSection(StudioSection section, QWidget* parent = nullptr);
};
