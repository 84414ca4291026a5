/*
 * Shows the catalogue's presets as cards under category headings, narrowed by the search box. Each
 * change of the text runs fill, which throws the cards away and builds those that match. A click
 * on a card's button runs add, which creates the widget and marks the preset in AddedMark; its
 * changed signal, sent again when the mark expires, runs refreshButtons. That method alone writes
 * the buttons' texts and icons, so fill has to end with it.
 */
#include "GallerySection.h"

#include "AddedMark.h"
#include "AppStore.h"
#include "Catalogue.h"
#include "Colour.h"
#include "GallerySearch.h"
#include "Studio.h"
#include "StudioStyle.h"
#include "SymbolGlyph.h"
#include "SymbolTile.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace {
QString s(const char* text)
{
    return QString::fromUtf8(text);
}
constexpr int columns = 3;
} // namespace

GallerySection::GallerySection(Studio& studio, QWidget* parent)
    : QWidget(parent), m_studio(studio), m_search(new QLineEdit), m_added(new AddedMark(this))
{
    setObjectName(s("section-gallery"));
    QVBoxLayout* column = StudioStyle::scrollingColumn(this, QMargins(28, 24, 28, 28), 12);

    auto* title = new QLabel(tr("Widget Gallery"));
    title->setObjectName(s("title"));
    StudioStyle::heading(title, 28);
    auto* text = new QLabel(tr("Add widgets and file zones to your desktop. They sit on the "
                               "desktop below your windows, on every workspace. Hover a widget to "
                               "drag or resize it."));
    text->setWordWrap(true);
    StudioStyle::secondary(text);
    column->addWidget(title);
    column->addWidget(text);

    m_search->setObjectName(s("search"));
    m_search->setMaximumWidth(320);
    m_search->setClearButtonEnabled(true);
    m_search->setAccessibleName(tr("Search Widgets"));
    m_search->setPlaceholderText(tr("Search %1 widgets").arg(Catalogue::presets().size()));
    column->addWidget(m_search);

    m_groups = new QWidget;
    m_groupsColumn = new QVBoxLayout(m_groups);
    m_groupsColumn->setContentsMargins(0, 6, 0, 0);
    m_groupsColumn->setSpacing(10);
    column->addWidget(m_groups);
    column->addStretch(1);

    connect(m_search, &QLineEdit::textChanged, this, &GallerySection::fill);
    connect(m_added, &AddedMark::changed, this, &GallerySection::refreshButtons);
    fill();
}

void GallerySection::add(const QString& presetId)
{
    // An id for which the catalogue returns no preset is ignored.
    const auto preset = Catalogue::preset(presetId);
    if (!preset)
        return;
    const WidgetModelPtr model = m_studio.store().addWidget(*preset);
    m_added->mark(presetId);
    // Revealing is optional: it needs both a created widget and a hook that has been set.
    if (model && m_studio.hooks().reveal)
        m_studio.hooks().reveal(model->id());
}

void GallerySection::fill()
{
    // takeAt hands over only the layout item, so the widget has to be deleted as well; spacers
    // have no widget. Until the event loop runs, the outgoing cards are still children of
    // m_groups.
    while (QLayoutItem* item = m_groupsColumn->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    const auto groups = GallerySearch::groups(Catalogue::presets(), m_search->text());
    for (const GallerySearch::Group& group : groups) {
        auto* heading = new QLabel(presetCategoryTitle(group.category));
        heading->setObjectName(s("category"));
        StudioStyle::heading(heading, 16);
        m_groupsColumn->addSpacing(6);
        m_groupsColumn->addWidget(heading);
        auto* gridHost = new QWidget;
        gridHost->setObjectName(s("categoryGrid"));
        auto* grid = new QGridLayout(gridHost);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(12);
        // Equal stretch for all three columns, used or not, keeps a lone card at about a third of
        // the width.
        for (int c = 0; c < columns; ++c)
            grid->setColumnStretch(c, 1);
        int i = 0;
        for (const WidgetPreset& preset : group.presets) {
            auto* card = new QFrame;
            card->setObjectName(s("card"));
            card->setProperty("presetId", preset.id);
            auto* cardColumn = new QVBoxLayout(card);
            cardColumn->setContentsMargins(14, 14, 14, 12);
            cardColumn->setSpacing(6);
            auto* top = new QHBoxLayout;
            top->setSpacing(10);
            top->addWidget(
                new SymbolTile(preset.symbol, nameColourHex(preset.id), 36, preset.title));
            auto* name = new QLabel(preset.title);
            name->setObjectName(s("cardTitle"));
            QFont bold = name->font();
            bold.setBold(true);
            name->setFont(bold);
            top->addWidget(name, 1);
            cardColumn->addLayout(top);
            auto* subtitle = new QLabel(preset.subtitle);
            subtitle->setObjectName(s("cardSubtitle"));
            subtitle->setWordWrap(true);
            subtitle->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            StudioStyle::secondary(subtitle, true);
            // Room for two lines even when the text needs one, so cards line up. It is measured
            // after the styling call, to use the font the label has by then.
            subtitle->setMinimumHeight(subtitle->fontMetrics().lineSpacing() * 2);
            cardColumn->addWidget(subtitle, 1);
            auto* button = new QPushButton;
            button->setObjectName(s("add"));
            button->setProperty("prominent", true);
            // refreshButtons reads these properties back, so it needs no list of cards or presets.
            button->setProperty("presetId", preset.id);
            button->setProperty("presetTitle", preset.title);
            // The id is copied, because preset lives in the local groups list.
            connect(button, &QPushButton::clicked, this, [this, id = preset.id] { add(id); });
            cardColumn->addWidget(button);
            // Fills row by row: the fifth card, i = 4, goes to row 1, column 1.
            grid->addWidget(card, i / columns, i % columns);
            ++i;
        }
        m_groupsColumn->addWidget(gridHost);
    }
    refreshButtons();
}

void GallerySection::refreshButtons()
{
    // Empty when nothing is marked, and then every button offers to add. After a search made while
    // the mark lasts, the rebuilt button of the marked preset reads Added again.
    const auto added = m_added->presetId();
    for (QPushButton* button : m_groups->findChildren<QPushButton*>(s("add"))) {
        const bool isAdded = added && *added == button->property("presetId").toString();
        button->setText(isAdded ? tr("Added") : tr("Add to Desktop"));
        // Three dozen buttons read the same; the spoken name says which widget each adds.
        const QString title = button->property("presetTitle").toString();
        button->setAccessibleName(isAdded ? tr("%1 Added to Desktop").arg(title)
                                          : tr("Add %1 to Desktop").arg(title));
        button->setIcon(SymbolGlyph::hasGlyphs()
                            ? SymbolGlyph::icon(isAdded ? s("checkmark") : s("plus"), Qt::white, 14)
                            : QIcon());
        // Style sheet rules that test a property are not applied again when it changes, so the
        // button is polished afresh. A new button has no such property, which reads as false, so
        // it is polished here only if its preset is marked.
        if (button->property("added").toBool() != isAdded) {
            button->setProperty("added", isAdded);
            button->style()->unpolish(button);
            button->style()->polish(button);
        }
    }
}
