/*
 * Builds the popover's content from the store's current state, as a fresh widget tree each time.
 * Changes to profiles, widgets, the theme or the icon setting funnel into one queued rebuild,
 * while changes to the edit state only relabel the two switches in place. Clicks go to the store
 * or to the hooks, and the store's own signals bring the outcome back to the screen. The footprint
 * and the last tidy result live in members, so they survive a rebuild; prepareToShow() renews them
 * and has to run before each opening.
 */
#include "MenuBarView.h"

#include "AppStore.h"
#include "BigToggle.h"
#include "MemoryText.h"
#include "MenuRow.h"
#include "ProfileChip.h"
#include "StatusIcon.h"
#include "SymbolGlyph.h"
#include "TrayTexts.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace {
// Width of the content without the margins: with the padding on both sides the view comes to 290 +
// 2 * 14 = 318 pixels.
constexpr int columnWidth = 290;
constexpr int padding = 14;

// Keeps the alpha, as "#AARRGGBB", which Qt style sheets understand; opaque black becomes
// "#ff000000". The translucent divider and button border depend on it.
QString css(const QColor& c) { return c.name(QColor::HexArgb); }

// The parent owns the label. The style sheet sets only colours, so the font set here, or one a
// caller sets afterwards, stays in force.
QLabel* label(const QString& text, int pixels, const QColor& colour, QWidget* parent,
              QFont::Weight weight = QFont::Normal)
{
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setPixelSize(pixels);
    f.setWeight(weight);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(css(colour)));
    return l;
}
} // namespace

MenuBarView::MenuBarView(AppStore& store, MenuBarHooks hooks, QWidget* parent)
    : QWidget(parent), m_store(store), m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("MenuBarView"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(padding, padding, padding, padding);
    m_column->setSpacing(10);
    // Ties the view to its layout's size hint, so it grows and shrinks as rows such as the tidy
    // result come and go.
    m_column->setSizeConstraint(QLayout::SetFixedSize);

    // Anything shown may change while the popover is open; one rebuild per turn of the loop.
    auto queue = [this] {
        // If three signals arrive in one turn, the first starts the timer and the other two return
        // here.
        if (m_rebuildQueued)
            return;
        m_rebuildQueued = true;
        // With the view as context object, the timer's call is dropped if the view is destroyed
        // first.
        QTimer::singleShot(0, this, [this] {
            // Cleared before the rebuild, so a change signalled while it runs queues another one
            // instead of being lost.
            m_rebuildQueued = false;
            rebuild();
        });
    };
    connect(&m_store, &AppStore::profilesChanged, this, queue);
    connect(&m_store, &AppStore::widgetsChanged, this, queue);
    connect(&m_store, &AppStore::activeProfileIDChanged, this, queue);
    connect(&m_store, &AppStore::zonesReplaceIconsChanged, this, queue);
    connect(&m_store.theme(), &ThemeStore::themeChanged, this, queue);
    // No rebuild for these two: the switches are updated in place, and the one being clicked stays
    // alive.
    connect(&m_store.edit(), &EditState::isEditingChanged, this, &MenuBarView::refreshToggles);
    connect(&m_store.edit(), &EditState::allHiddenChanged, this, &MenuBarView::refreshToggles);
    m_footprint = m_hooks.footprint ? m_hooks.footprint() : 0;
    rebuild();
}

// Rebuilds at once instead of through the queue, so the new values are in place when this returns.
// A rebuild already queued still runs later and does no harm, as it reads the same state.
void MenuBarView::prepareToShow()
{
    m_footprint = m_hooks.footprint ? m_hooks.footprint() : 0;
    m_tidyResult.reset();
    rebuild();
}

// Made under the view, but adding it to the content's column moves it under the content, so it is
// deleted together with the rest at the next rebuild. Reads m_palette, which has to be current by
// then.
QWidget* MenuBarView::divider()
{
    auto* line = new QWidget(this);
    line->setFixedHeight(1);
    QColor c = m_palette.primary;
    c.setAlphaF(0.12f);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(css(c)));
    return line;
}

// Replaces everything inside the margins. It can be called from a click on one of its own buttons,
// as tidy() does, so the old tree must outlive the call. The toggles' pointers are set anew here,
// and widgets from before a rebuild must not be kept by callers.
void MenuBarView::rebuild()
{
    // First of all, since every widget made below copies its colours from m_palette.
    m_palette = TrayPalette::forTheme(m_store.theme().theme());
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, m_palette.background);
    setPalette(pal);

    // The old content may hold the button whose click brought us here: out of sight now,
    // deleted once that click is over.
    if (m_content) {
        m_column->removeWidget(m_content);
        m_content->hide();
        // Without a parent, the old tree no longer turns up in searches for child widgets by
        // object name, where its names would clash with the new ones.
        m_content->setParent(nullptr);
        m_content->deleteLater();
    }
    auto* content = new QWidget(this);
    m_content = content;
    content->setFixedWidth(columnWidth);
    auto* col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    m_column->addWidget(content);

    // 1. Header.
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    auto* icon = new QLabel(content);
    icon->setPixmap(QPixmap::fromImage(
        StatusIcon::image(false, 22, m_palette.accent, Qt::transparent)));
    header->addWidget(icon);
    header->addWidget(label(QStringLiteral("Tessaly"), 14, m_palette.primary, content,
                            QFont::DemiBold));
    header->addStretch(1);
    QLabel* footprint = label(memoryText(m_footprint), 10, m_palette.secondary, content);
    // Replaces the font that label() set, size included, hence the pixel size given again.
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(10);
    footprint->setFont(mono);
    footprint->setObjectName(QStringLiteral("footprint"));
    footprint->setToolTip(QStringLiteral("Memory used by Tessaly"));
    header->addWidget(footprint);
    col->addLayout(header);

    // 2. The two big switches.
    auto* toggles = new QHBoxLayout;
    toggles->setSpacing(8);
    m_editToggle = new BigToggle(m_palette, content);
    m_editToggle->setObjectName(QStringLiteral("editToggle"));
    // The state is read at the click, not captured here: the button outlives many changes of it.
    // The new text arrives through isEditingChanged and refreshToggles().
    connect(m_editToggle, &QAbstractButton::clicked, this,
            [this] { m_store.edit().setEditing(!m_store.edit().isEditing()); });
    m_hideToggle = new BigToggle(m_palette, content);
    m_hideToggle->setObjectName(QStringLiteral("hideToggle"));
    connect(m_hideToggle, &QAbstractButton::clicked, this,
            [this] { m_store.edit().setAllHidden(!m_store.edit().allHidden()); });
    toggles->addWidget(m_editToggle);
    toggles->addWidget(m_hideToggle);
    col->addLayout(toggles);
    // Gives the new switches their first texts; without it they would stay blank until the edit
    // state next changed.
    refreshToggles();

    // 3. Profiles, when there is a choice.
    if (m_store.profiles().size() >= 2) {
        auto* block = new QVBoxLayout;
        block->setSpacing(4);
        QLabel* caption = label(QStringLiteral("PROFILE"), 9, m_palette.secondary, content,
                                QFont::Bold);
        caption->setObjectName(QStringLiteral("profileCaption"));
        block->addWidget(caption);
        auto* scroller = new QScrollArea(content);
        scroller->setFrameShape(QFrame::NoFrame);
        scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroller->setStyleSheet(QStringLiteral("background: transparent;"));
        // No parent needed: setWidget() below hands the strip to the scroll area.
        auto* strip = new QWidget;
        auto* chips = new QHBoxLayout(strip);
        chips->setContentsMargins(0, 0, 0, 0);
        chips->setSpacing(6);
        int chipHeight = 0;
        for (const Profile& profile : m_store.profiles()) {
            auto* chip = new ProfileChip(m_palette, profile.symbol, profile.name,
                                         profile.id == m_store.activeProfileID(), strip);
            chip->setObjectName(QStringLiteral("profileChip"));
            // The value of the last chip is the one kept, which counts on all chips having the
            // same height.
            chipHeight = chip->sizeHint().height();
            // Copied for the lambda, because the loop's reference is gone by the time of a click.
            const QUuid id = profile.id;
            // The popover stays open: the chips show the switch at once.
            connect(chip, &QAbstractButton::clicked, this, [this, id] { m_store.switchProfile(id); });
            chips->addWidget(chip);
        }
        chips->addStretch(1);
        scroller->setWidget(strip);
        // The area leaves the strip at its own size, so many chips run past the edge instead of
        // being squeezed. That is why adjustSize() has to follow, once all chips are in.
        scroller->setWidgetResizable(false);
        strip->adjustSize();
        scroller->setFixedHeight(chipHeight);
        block->addWidget(scroller);
        col->addLayout(block);
    }

    // 4. Commands.
    col->addWidget(divider());
    auto* rows = new QVBoxLayout;
    rows->setSpacing(2);
    // Capturing by reference is fine as the helper is used only within this call; the action
    // itself is moved into the connection. The row is returned so that a caller can adjust it
    // further.
    auto addRow = [&](const char* name, const QString& title, const QString& symbol,
                      const QString& hint, std::function<void()> action) {
        auto* row = new MenuRow(m_palette, content);
        row->setObjectName(QString::fromLatin1(name));
        row->set(title, symbol, hint);
        connect(row, &QAbstractButton::clicked, this, std::move(action));
        rows->addWidget(row);
        return row;
    };
    addRow("addWidgetRow", QStringLiteral("Add Widget…"), QStringLiteral("plus.square.on.square"),
           {}, [this] {
               // Closed first, so Studio comes to the front over nothing of ours.
               if (m_hooks.close)
                   m_hooks.close();
               if (m_hooks.openStudio)
                   m_hooks.openStudio(true);
           });
    addRow("arrangeRow", QStringLiteral("Arrange Zones"), QStringLiteral("rectangle.3.group"), {},
           [this] { m_store.arrangeZones(); });
    // Settles only the wording and symbol of this build. The click asks the store again, and
    // zonesReplaceIconsChanged then queues a rebuild with the opposite wording.
    const bool replacing = m_store.zonesReplaceIcons();
    MenuRow* icons = addRow(
        "iconsRow",
        replacing ? QStringLiteral("Show Desktop Icons")
                  : QStringLiteral("Let Zones Replace Desktop Icons"),
        replacing ? QStringLiteral("eye") : QStringLiteral("eye.slash"), {},
        [this] { m_store.setZonesReplaceIcons(!m_store.zonesReplaceIcons()); });
    // A desktop whose icons we cannot switch: the row says why instead of doing nothing.
    const QString noIcons =
        m_hooks.desktopIconsUnavailable ? m_hooks.desktopIconsUnavailable() : QString();
    // An empty reason, or no hook at all, leaves the row usable.
    if (!noIcons.isEmpty()) {
        icons->setEnabled(false);
        icons->setToolTip(noIcons);
    }
    addRow("tidyRow", QStringLiteral("Tidy Up Now"), QStringLiteral("wand.and.stars"),
           keysFor("tidy", "Meta+Alt+T"), [this] { tidy(); });
    // Stays under its row through rebuilds caused by other changes, until prepareToShow() clears
    // it.
    if (m_tidyResult) {
        m_tidyLabel = label(*m_tidyResult, 10, m_palette.secondary, content);
        m_tidyLabel->setObjectName(QStringLiteral("tidyResult"));
        m_tidyLabel->setContentsMargins(30, 0, 0, 2);
        rows->addWidget(m_tidyLabel);
    }
    addRow("studioRow", QStringLiteral("Open Studio"), QStringLiteral("slider.horizontal.3"),
           keysFor("studio", "Meta+Alt+G"), [this] {
               if (m_hooks.close)
                   m_hooks.close();
               if (m_hooks.openStudio)
                   m_hooks.openStudio(false);
           });
    col->addLayout(rows);

    // 5. Footer.
    col->addWidget(divider());
    auto* footer = new QHBoxLayout;
    QString profileName;
    // With no active profile found, the name stays empty and the footer text is made from the
    // widget count and an empty name.
    if (const auto active = m_store.profile(m_store.activeProfileID()))
        profileName = active->name;
    QLabel* count = label(TrayTexts::footer(int(m_store.widgets().size()), profileName), 10,
                          m_palette.secondary, content);
    count->setObjectName(QStringLiteral("footer"));
    footer->addWidget(count, 1);
    auto* quit = new QPushButton(QStringLiteral("Quit Tessaly"), content);
    quit->setObjectName(QStringLiteral("quitButton"));
    quit->setIcon(SymbolGlyph::icon(QStringLiteral("power"), m_palette.primary, 14));
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setToolTip(QStringLiteral("Quit Tessaly (Ctrl+Q). The desktop icons come back."));
    QFont qf = quit->font();
    qf.setPixelSize(11);
    qf.setWeight(QFont::Medium);
    quit->setFont(qf);
    QColor border = m_palette.primary;
    border.setAlphaF(0.2f);
    // The border colour, %3, also serves as the fill while the button is pressed.
    quit->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: 1px solid "
                                       "%3; border-radius: 6px; padding: 3px 10px; }"
                                       "QPushButton:pressed { background: %3; }")
                            .arg(css(m_palette.primary), css(m_palette.quaternaryFill),
                                 css(border)));
    connect(quit, &QPushButton::clicked, this, [this] {
        if (m_hooks.quit)
            m_hooks.quit();
    });
    footer->addWidget(quit);
    col->addLayout(footer);
    // Takes up the new size right away instead of waiting for the layout's next pass.
    adjustSize();
}

// The standard keys stand in only when there is no hook. An empty answer from the hook is passed
// on as it is, and a MenuRow then draws no hint.
QString MenuBarView::keysFor(const char* command, const char* standard) const
{
    return m_hooks.shortcutKeys ? m_hooks.shortcutKeys(QString::fromLatin1(command))
                                : QString::fromLatin1(standard);
}

// Each text names what the next click will do, while the third argument carries the present state:
// when editing, the switch reads "Done" and is on. The pointers are checked because the switches
// belong to the content, which comes and goes.
void MenuBarView::refreshToggles()
{
    const EditState& edit = m_store.edit();
    if (m_editToggle) {
        const bool editing = edit.isEditing();
        m_editToggle->set(editing ? QStringLiteral("Done") : QStringLiteral("Edit Layout"),
                          editing ? QStringLiteral("checkmark")
                                  : QStringLiteral("rectangle.and.pencil.and.ellipsis"),
                          editing, keysFor("edit", "Meta+Alt+E"));
    }
    if (m_hideToggle) {
        const bool hidden = edit.allHidden();
        m_hideToggle->set(hidden ? QStringLiteral("Show All") : QStringLiteral("Hide All"),
                          hidden ? QStringLiteral("eye") : QStringLiteral("eye.slash"), hidden,
                          keysFor("hide", "Meta+Alt+W"));
    }
}

// Ends in one of two messages under the row: that no rule is on, given at once, or the number
// moved, given when the hook reports back. Both rebuild directly, which is allowed from the row's
// own click because rebuild() defers deleting it.
void MenuBarView::tidy()
{
    // False for an empty rule list too, so having no rules and having them all switched off get
    // the same message.
    const bool anyOn = std::any_of(m_store.rules().cbegin(), m_store.rules().cend(),
                                   [](const OrganizerRule& rule) { return rule.enabled; });
    if (!anyOn) {
        m_tidyResult = TrayTexts::noRulesOn();
        rebuild();
        return;
    }
    if (!m_hooks.tidy)
        return; // only a view made without the organizer, as in tests
    // The organizer may report after the view is gone; the guarded pointer turns null then and the
    // result is dropped.
    QPointer<MenuBarView> self(this);
    m_hooks.tidy([self](int moved) {
        if (!self)
            return;
        self->m_tidyResult = TrayTexts::tidyResult(moved);
        self->rebuild();
    });
}
