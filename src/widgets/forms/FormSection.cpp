#include "FormSection.h"

#include <QFormLayout>
#include <QFrame>
#include <QLabel>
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

void FormSection::addRow(const QString& label, QWidget* field)
{
    m_rows->addRow(label, field);
}

void FormSection::addRow(QWidget* field)
{
    m_rows->addRow(field);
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
