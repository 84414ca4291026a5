#pragma once

#include <QWidget>

class Studio;

/// The first-run introduction: what Tessaly does, two setup switches and "Get Started".
class WelcomeSection final : public QWidget {
    Q_OBJECT
public:
    explicit WelcomeSection(Studio& studio, QWidget* parent = nullptr);
};
