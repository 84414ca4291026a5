#include "NotesWidget.h"

#include "KeyboardDemand.h"
#include "NotesEditor.h"
#include "chrome/WidgetTitle.h"
#include "textkinds/ContentLook.h"

#include <QVBoxLayout>

namespace {
const QString textKey = QStringLiteral("text");
const QString titleKey = QStringLiteral("title");
const QString sizeKey = QStringLiteral("fontSize");
} // namespace

NotesWidget::NotesWidget(WidgetModelPtr model, QWidget* parent)
    : QWidget(parent), m_model(std::move(model))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    m_title = new WidgetTitle(QString(), std::nullopt, this);
    layout->addWidget(m_title);
    m_editor = new NotesEditor(this);
    layout->addWidget(m_editor, 1);
    KeyboardDemand::declare(m_editor, true);
    connect(m_editor, &QPlainTextEdit::textChanged, this, &NotesWidget::textEdited);
    connect(m_model.get(), &WidgetModel::configChanged, this, &NotesWidget::applyConfig);
    applyConfig();
}

double NotesWidget::editorPixels(const WidgetModel& model)
{
    return model.clampedNumber(sizeKey, 14, 8, 72);
}

QString NotesWidget::text() const
{
    return m_editor->toPlainText();
}

void NotesWidget::showEvent(QShowEvent* event)
{
    if (!m_loaded) {
        // Read once: from now on the view's text is the source.
        const QString stored = m_model->text(textKey);
        m_loaded = true;
        const QSignalBlocker quiet(m_editor);
        m_editor->setWordWrapMode(NotesEditor::wrapModeFor(stored));
        m_editor->setPlainText(stored);
        m_editor->viewport()->update();
    }
    QWidget::showEvent(event);
}

void NotesWidget::changeEvent(QEvent* event)
{
    // A new theme font design reaches the editor through this view's own font.
    if (event->type() == QEvent::FontChange)
        applyConfig();
    QWidget::changeEvent(event);
}

void NotesWidget::applyConfig()
{
    const QString title = m_model->text(titleKey);
    m_title->setText(title);
    m_title->setVisible(!title.isEmpty());
    // The text area is where the keyboard lands: named after the note, or after its kind.
    m_editor->setAccessibleName(m_model->title());
    const QFont font = ContentLook::font(this, editorPixels(*m_model));
    if (m_editor->font() != font)
        m_editor->setFont(font);
    // The placeholder keeps the stored size, as the user set it.
    m_editor->setPlaceholderPixels(m_model->number(sizeKey, 14));
}

void NotesWidget::textEdited()
{
    if (!m_loaded)
        return;
    const QString now = m_editor->toPlainText();
    if (now != m_model->text(textKey))
        m_model->setText(textKey, now);
}
