/*
 * Edits a FileMatch through a grid of kind chips and a text field for extensions. m_match is the
 * working copy: each user change updates it first and then emits it whole through edited.
 * setMatch() goes the other way, from value to controls, and emits nothing.
 */
#include "FileMatchEditor.h"

#include "FileClassification.h"
#include "SymbolGlyph.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

FileMatchEditor::FileMatchEditor(QWidget* parent)
    : QWidget(parent), m_extensions(new QLineEdit(this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new QLabel(tr("Match files that are"), this));
    auto* chips = new QGridLayout;
    chips->setSpacing(6);
    constexpr int perRow = 4;
    int i = 0;
    for (FileKind kind : allFileKinds()) {
        auto* chip = new QToolButton(this);
        chip->setCheckable(true);
        chip->setText(FileClassification::title(kind));
        chip->setObjectName(QStringLiteral("chip-") + fileKindName(kind));
        chip->setProperty("chip", true);
        chip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(chip, &QToolButton::toggled, this, [this, kind](bool on) {
            // The check keeps a kind from being listed twice. Kinds are stored in the order they
            // were switched on, not in chip order.
            if (on && !m_match.kinds.contains(kind))
                m_match.kinds.append(kind);
            if (!on)
                m_match.kinds.removeAll(kind);
            Q_EMIT edited(m_match);
        });
        // Four chips to a row: the sixth, with i = 5, lands in row 1, column 1, counted from 0.
        chips->addWidget(chip, i / perRow, i % perRow);
        m_chips.append(chip);
        ++i;
    }
    column->addLayout(chips);
    auto* extensions = new QHBoxLayout;
    extensions->addWidget(new QLabel(tr("Extra extensions"), this));
    m_extensions->setPlaceholderText(tr("e.g. sketch, fig, blend"));
    m_extensions->setObjectName(QStringLiteral("extensions"));
    m_extensions->setAccessibleName(tr("Extra extensions"));
    extensions->addWidget(m_extensions, 1);
    column->addLayout(extensions);
    // textEdited fires for typing only, not for setText(), so setMatch() needs no signal blocker
    // for this field.
    connect(m_extensions, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_match.extensions = text;
        Q_EMIT edited(m_match);
    });
}

void FileMatchEditor::setMatch(const FileMatch& match)
{
    m_match = match;
    const auto kinds = allFileKinds();
    for (int i = 0; i < m_chips.size(); ++i) {
        // setChecked() emits toggled when the state changes; unblocked, it would report an edit
        // the user never made.
        const QSignalBlocker block(m_chips[i]);
        m_chips[i]->setChecked(match.kinds.contains(kinds[size_t(i)]));
    }
    // Setting the text moves the cursor to the end, so equal text is left alone in case the user
    // is typing in it.
    if (m_extensions->text() != match.extensions)
        m_extensions->setText(match.extensions);
}

QToolButton* FileMatchEditor::chip(FileKind kind) const
{
    // Works only while allFileKinds() lists the kinds in the order of their enum values, from 0; a
    // value outside the list gives null.
    return m_chips.value(int(kind));
}
