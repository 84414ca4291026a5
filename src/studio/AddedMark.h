#pragma once

#include <QObject>
#include <QString>

#include <optional>

/// The gallery's "Added" mark: the preset just added, forgotten 1.4 s later unless another add
/// has replaced it by then.
class AddedMark final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    static constexpr int durationMs = 1400;

    std::optional<QString> presetId() const { return m_presetId; }
    /// Marks `presetId` and starts its 1.4 s timer.
    void mark(const QString& presetId);
    /// What a timer does when it fires: forget the mark if it is still `presetId`'s.
    void expire(const QString& presetId);

Q_SIGNALS:
    void changed();

private:
    std::optional<QString> m_presetId;
};
