#pragma once

#include <QObject>
#include <QString>

class ControlActions;
struct ControlReply;

/// The object exported on the session bus; a thin layer that forwards every call. It takes the
/// bus name before the program loads anything, so a second launch learns at once that it is
/// second; calls that arrive before the actions are set are answered "still starting".
class ControlService final : public QObject {
    Q_OBJECT
public:
    explicit ControlService(QObject* parent = nullptr);

    /// `actions` must outlive the service, or be taken back with nullptr first.
    void setActions(ControlActions* actions) { m_actions = actions; }

    /// Takes the bus name and exports the object. Fails when there is no session bus or
    /// another instance holds the name; `otherInstanceRuns` tells which.
    bool registerOnBus(bool* otherInstanceRuns);

public Q_SLOTS:
    bool Quit(QString& message);
    bool OpenStudio(const QString& section, QString& message);
    bool ToggleEdit(QString& message);
    bool ToggleHideAll(QString& message);
    bool Tidy(QString& message);
    bool EnterWidgets(QString& message);
    bool AddWidget(const QString& presetId, QString& message);
    bool Widgets(QString& message);
    bool Zones(QString& message);

private:
    bool forward(ControlReply (ControlActions::*action)(), QString& message);

    ControlActions* m_actions = nullptr;
};
