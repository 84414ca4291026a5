/*
 * Asks for a new file name, with the old one in the field and its base part selected for typing
 * over. The constructor wires the buttons to accept and reject, and showEvent() sets the selection
 * when the dialog appears. The text is not checked here: the caller reads enteredName() and must
 * deal with an empty or unchanged name.
 */
#include "RenameDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

RenameDialog::RenameDialog(const QString& currentName, QWidget* parent)
    : QDialog(parent), m_message(new QLabel(tr("Rename"), this)),
      m_informative(new QLabel(u"Enter a new name for “"_qs + currentName + u"”."_qs, this)),
      m_field(new QLineEdit(currentName, this)), m_rename(new QPushButton(tr("Rename"), this)),
      m_cancel(new QPushButton(tr("Cancel"), this))
{
    setWindowTitle(tr("Rename"));
    QFont bold = m_message->font();
    bold.setBold(true);
    m_message->setFont(bold);
    m_informative->setWordWrap(true);
    // The name is inserted as it stands, so markup in it must not be rendered.
    m_informative->setTextFormat(Qt::PlainText);
    m_field->setFixedSize(280, 24);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(m_rename, QDialogButtonBox::AcceptRole);
    buttons->addButton(m_cancel, QDialogButtonBox::RejectRole);
    m_rename->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_message);
    layout->addWidget(m_informative);
    layout->addWidget(m_field);
    layout->addWidget(buttons);
    setFocusProxy(m_field);
}

QString RenameDialog::enteredName() const
{
    return m_field->text();
}

qsizetype RenameDialog::baseNameLength(const QString& name)
{
    // “photo.jpg” gives 5 and “archive.tar.gz” gives 11, as only the last dot counts; “.bashrc”
    // has its dot at 0 and gives its whole length, 7.
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? dot : name.size();
}

void RenameDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_field->setFocus();
    // After the dialog is up, so the field's own select-all on focus does not undo it.
    QTimer::singleShot(0, this,
                       [this] { m_field->setSelection(0, int(baseNameLength(m_field->text()))); });
}
