#include "FinishedTyping.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>

FinishedTyping::FinishedTyping(QPlainTextEdit* field) : QObject(field), m_field(field)
{
    m_pause.setSingleShot(true);
    m_pause.setInterval(pause);
    connect(&m_pause, &QTimer::timeout, this, &FinishedTyping::finish);
    // Every edit (typing, pasting, deleting) moves the pause on; setPlainText from the form
    // runs with the field's signals blocked and so never counts.
    connect(field, &QPlainTextEdit::textChanged, this, [this] {
        m_pending = true;
        m_pause.start();
    });
    field->installEventFilter(this);
}

bool FinishedTyping::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_field)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && (key->modifiers() & Qt::ControlModifier)) {
            finish();
            return true; // no line break for the shortcut
        }
        break;
    }
    case QEvent::FocusOut:
        // A context menu of the field itself is still typing.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            finish();
        break;
    case QEvent::Hide:
        finish();
        break;
    default:
        break;
    }
    return false;
}

void FinishedTyping::finish()
{
    m_pause.stop();
    if (!m_pending)
        return;
    m_pending = false;
    Q_EMIT finished(m_field->toPlainText());
}
