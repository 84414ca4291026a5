#pragma once

#include <QObject>
#include <QString>

class ControlActions;

/// The object exported on the session bus; a thin layer that forwards every call.
class ControlService final : public QObject {
    Q_OBJECT
public:
    /// `actions` must outlive the service.
    ControlService(ControlActions& actions, QObject* parent = nullptr);

    /// Takes the bus name and exports the object. Fails when there is no session bus or
    /// another instance holds the name; `otherInstanceRuns` tells which.
    bool registerOnBus(bool* otherInstanceRuns);

public Q_SLOTS:
    bool Quit(QString& message);
    bool OpenStudio(const QString& section, QString& message);
    bool ToggleEdit(QString& message);
    bool ToggleHideAll(QString& message);
    bool Tidy(QString& message);
    bool AddWidget(const QString& presetId, QString& message);
    bool Widgets(QString& message);

private:
    ControlActions& m_actions;
};
