/*
 * Builds a fixed page of a heading and one secondary line, held at the top by the stretch below
 * them.
 */
#include "ComingSection.h"

#include "StudioStyle.h"

#include <QLabel>
#include <QVBoxLayout>

ComingSection::ComingSection(StudioSection section, QWidget* parent) : QWidget(parent)
{
    // The object name follows the pattern of the other sections, such as section-desktop and
    // section-gallery.
    setObjectName(QStringLiteral("section-") + studioSectionName(section));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(28, 24, 28, 24);
    column->setSpacing(8);
    auto* title = new QLabel(studioSectionTitle(section), this);
    title->setObjectName(QStringLiteral("title"));
    StudioStyle::heading(title, 22);
    auto* coming = new QLabel(tr("Coming in a later version of Tessaly."), this);
    coming->setObjectName(QStringLiteral("coming"));
    StudioStyle::secondary(coming);
    column->addWidget(title);
    column->addWidget(coming);
    column->addStretch(1);
}
