#pragma once

#include <QObject>
#include <QTimer>

class QPlainTextEdit;

/// Tells when the user has finished typing into a multi-line field: Ctrl+Return (Return itself
/// adds a line), the field losing the focus or being hidden, or a pause of `pause` ms without
/// typing. `finished` comes once per edited text, never for a keystroke as such; a text set
/// from outside without typing (the form showing the model) is not an edit.
class FinishedTyping final : public QObject {
    Q_OBJECT
public:
    static constexpr int pause = 2000;

    explicit FinishedTyping(QPlainTextEdit* field);

    /// Whether the field holds typed text that has not been reported yet.
    bool pending() const { return m_pending; }

Q_SIGNALS:
    void finished(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void finish();

    QPlainTextEdit* m_field;
    QTimer m_pause;
    bool m_pending = false;
};
