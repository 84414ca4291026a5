#pragma once

#include <QString>

/// An answer to a control request: success and a text (the result, or why it failed).
struct ControlReply final {
    bool ok = true;
    QString message;
};

/// What the control bus can ask of the running program; the composition root implements it.
class ControlActions {
public:
    virtual ~ControlActions() = default;
    virtual ControlReply quit() = 0;
    virtual ControlReply openStudio(const QString& section) = 0;
    virtual ControlReply toggleEdit() = 0;
    virtual ControlReply toggleHideAll() = 0;
    virtual ControlReply tidy() = 0;
    virtual ControlReply enterWidgets() = 0;
    virtual ControlReply addWidget(const QString& presetId) = 0;
    virtual ControlReply widgets() = 0;
    virtual ControlReply zones() = 0;
};
