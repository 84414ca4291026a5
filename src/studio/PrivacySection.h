#pragma once

#include <QWidget>

class Studio;

/// Studio's Privacy section: the network switch, what leaves the computer and when, what stays
/// on it, and erasing everything or uninstalling.
class PrivacySection final : public QWidget {
    Q_OBJECT
public:
    explicit PrivacySection(Studio& studio, QWidget* parent = nullptr);
};
