#pragma once

#include <QObject>

/// A revision counter; every zone re-divides the Desktop's files when it changes.
class ZoneBus final : public QObject {
    Q_OBJECT
public:
    static ZoneBus& shared();

    int revision() const { return m_revision; }
    void bump();

Q_SIGNALS:
    void revisionChanged(int revision);

private:
    int m_revision = 0;
};
