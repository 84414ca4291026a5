#include "FormSection.h"

#include <QAbstractButton>
#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

FormSection::FormSection(const QString& title, QWidget* parent)
    : QWidget(parent), m_title(new QLabel(title, this)), m_rows(nullptr), m_help(new QLabel(this))
{
    setObjectName(QStringLiteral("section-") + title);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    column->addWidget(m_title);
    auto* box = new QFrame(this);
    box->setObjectName(QStringLiteral("formBox"));
    box->setFrameShape(QFrame::StyledPanel);
    box->setAutoFillBackground(true);
    box->setBackgroundRole(QPalette::Base);
    m_rows = new QFormLayout(box);
    m_rows->setContentsMargins(12, 10, 12, 10);
    m_rows->setHorizontalSpacing(14);
    m_rows->setVerticalSpacing(8);
    m_rows->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_rows->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_rows->setRowWrapPolicy(QFormLayout::DontWrapRows);
    column->addWidget(box);
    m_help->setWordWrap(true);
    m_help->setForegroundRole(QPalette::PlaceholderText);
    m_help->setObjectName(QStringLiteral("help"));
    m_help->hide();
    column->addWidget(m_help);
}

QString FormSection::title() const
{
    return m_title->text();
}

namespace {
bool takesTab(const QWidget* w)
{
    return (w->focusPolicy() & Qt::TabFocus) != 0;
}

/// A control that says what it is by itself: a name of its own or a button's words.
bool namedByItself(const QWidget* w)
{
    if (!w->accessibleName().isEmpty())
        return true;
    const auto* button = qobject_cast<const QAbstractButton*>(w);
    return button && !button->text().isEmpty();
}

/// Without a row label, the words a control shows of itself: its placeholder or its tool tip.
QString ownWords(const QWidget* w)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(w);
        line && !line->placeholderText().isEmpty())
        return line->placeholderText();
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(w);
        text && !text->placeholderText().isEmpty())
        return text->placeholderText();
    return w->toolTip();
}
} // namespace

void FormSection::addRow(const QString& label, QWidget* field)
{
    m_rows->addRow(label, field);
    nameRow(field, label);
}

void FormSection::nameRow(QWidget* field, const QString& label)
{
    // The row's label names the field only when the field itself takes the keyboard; a slider,
    // a colour button or segments inside a row's container would be read without a name. A row
    // without a label falls back on what each control shows (a placeholder, a tool tip).
    QList<QWidget*> stops = field->findChildren<QWidget*>();
    stops.prepend(field);
    stops.removeIf([](const QWidget* w) { return !takesTab(w); });
    if (stops.isEmpty())
        return;
    if (!label.isEmpty() && !takesTab(field) && field->accessibleName().isEmpty())
        field->setAccessibleName(label); // the row as a group
    for (QWidget* stop : stops) {
        if (!namedByItself(stop))
            stop->setAccessibleName(label.isEmpty() ? ownWords(stop) : label);
    }
}

void FormSection::addRow(QWidget* field)
{
    m_rows->addRow(field);
    nameRow(field, {});
}

void FormSection::setHelp(const QString& text)
{
    m_help->setText(text);
    m_help->setVisible(!text.isEmpty());
}

QString FormSection::help() const
{
    return m_help->text();
}

QLabel* FormSection::addNote(const QString& text)
{
    auto* note = new QLabel(text);
    note->setWordWrap(true);
    note->setForegroundRole(QPalette::PlaceholderText);
    m_rows->addRow(note);
    return note;
}
