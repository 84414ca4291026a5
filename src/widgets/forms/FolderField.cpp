/*
 * Shows a folder path beside a button that opens a folder chooser. A pick is only emitted through
 * chosen; the label changes when the owner calls setPath().
 */
#include "FolderField.h"

#include "UserFolders.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

FolderField::FolderField(QWidget* parent)
    : QWidget(parent), m_path(new QLabel(this)), m_choose(new QPushButton(tr("Choose…"), this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_path->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_path->setMinimumWidth(80);
    // Ignoring the label's width hint keeps a long path from widening the form.
    m_path->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_path, 1);
    row->addWidget(m_choose);
    connect(m_choose, &QPushButton::clicked, this, [this] {
        // The stored path may begin with "~", which the chooser needs expanded; with no path it
        // starts at home.
        const QString start =
            m_current.isEmpty() ? UserFolders::home() : UserFolders::expandTilde(m_current);
        const QString folder = QFileDialog::getExistingDirectory(this, tr("Choose a Folder"), start,
                                                                 QFileDialog::ShowDirsOnly);
        // An empty result means the chooser was cancelled, so nothing is reported.
        if (!folder.isEmpty())
            choose(folder);
    });
    setPath({});
}

void FolderField::setPath(const QString& path)
{
    // m_current keeps the path as given, since the label may hold "None" or a shortened form.
    m_current = path;
    const QString shown = path.isEmpty() ? tr("None") : UserFolders::abbreviateHome(path);
    m_path->setText(shown);
    m_path->setToolTip(shown);
}

QString FolderField::shownText() const
{
    return m_path->text();
}

void FolderField::choose(const QString& absolutePath)
{
    Q_EMIT chosen(absolutePath);
}
