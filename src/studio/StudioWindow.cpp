/*
 * Builds the Studio window and keeps it in step with the shared StudioState. A click in the
 * sidebar only writes the section to the state; the state's signal then makes the window replace
 * the section view, so a section chosen elsewhere takes the same path. The edit card is tied to
 * the store's EditState in a similar way. Placement takes up to two steps: first with an assumed
 * frame, then again if the real frame turns out not to fit.
 */
#include "StudioWindow.h"

#include "AppStore.h"
#include "AppearanceSection.h"
#include "ColorScheme.h"
#include "GeneralSection.h"
#include "OrganizerSection.h"
#include "PrivacySection.h"
#include "ProfilesSection.h"
#include "DesktopSection.h"
#include "GallerySection.h"
#include "Studio.h"
#include "StudioPlacement.h"
#include "ShortcutTexts.h"
#include "StudioStyle.h"
#include "SymbolGlyph.h"
#include "WelcomeSection.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QWindow>

namespace {
QString s(const char* text)
{
    return QString::fromUtf8(text);
}

/// Sends an editing command to the focused text control, as the main menu's items do.
void toFocus(const char* method)
{
    // The method is looked up by name at run time, so a focused widget without such a slot or
    // invokable method is left as it is, and the failed call is ignored.
    if (QWidget* focus = QApplication::focusWidget())
        QMetaObject::invokeMethod(focus, method);
}
} // namespace

StudioWindow::StudioWindow(Studio& studio, QWidget* parent) : QMainWindow(parent), m_studio(studio)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // The style sheet selects by object name, so this name and others such as "content", "divider"
    // and "sidebarPane" must match the selectors in StudioStyle::sheet().
    setObjectName(s("StudioWindow"));
    setWindowTitle(tr("Tessaly Studio"));
    // Studio follows the desktop's light or dark preference, as other windows do.
    const auto applyScheme = [this](bool dark) { setStyleSheet(StudioStyle::sheet(dark)); };
    applyScheme(ColorScheme::shared().prefersDark());
    connect(&ColorScheme::shared(), &ColorScheme::prefersDarkChanged, this, applyScheme);
    buildMenus();

    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(buildSidebar());
    auto* divider = new QFrame(central);
    divider->setFrameShape(QFrame::VLine);
    divider->setObjectName(s("divider"));
    row->addWidget(divider);
    m_contentHost = new QWidget(central);
    m_contentHost->setObjectName(s("content"));
    auto* content = new QVBoxLayout(m_contentHost);
    content->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_contentHost, 1);
    setCentralWidget(central);

    // showSection() needs the sidebar and the content host's layout, so this comes after both are
    // built. The signal reports changes only, hence the direct call for the section already in the
    // state.
    connect(&m_studio.state(), &StudioState::sectionChanged, this, &StudioWindow::showSection);
    showSection(m_studio.state().section());
}

namespace {
/// On a scaled screen the frame, in device pixels, may round down to fewer logical pixels than
/// it covers: a pixel more on each side keeps all of it on the screen.
QMargins roundingSlack(const QWidget* window)
{
    // At a scale of 1.5, a title bar of 40 device pixels covers 26.67 logical ones and may be
    // reported as 26; the extra pixel makes it 27.
    return window->devicePixelRatioF() != 1.0 ? QMargins(1, 1, 1, 1) : QMargins();
}
} // namespace

void StudioWindow::placeOnScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Studio::open() calls this before the first show, when the assumed frame applies; event()
    // calls it with m_frameKnown set, so the measured frame is used.
    const QMargins margins = m_frameKnown && windowHandle()
                                 ? windowHandle()->frameMargins() + roundingSlack(this)
                                 : StudioPlacement::assumedFrame;
    const StudioPlacement::Geometry placed = StudioPlacement::compute(
        screen->availableGeometry(), margins, QSize(Studio::width, Studio::height),
        QSize(Studio::minimumWidth, Studio::minimumHeight));
    // The minimum goes first: setGeometry() respects the minimum in force, so an earlier, larger
    // one would keep the window from shrinking.
    setMinimumSize(placed.minimum);
    setGeometry(placed.window);
}

bool StudioWindow::event(QEvent* event)
{
    const QEvent::Type type = event->type();
    // A deferred delete destroys this window inside the base class: nothing may follow it.
    if (type == QEvent::DeferredDelete)
        return QMainWindow::event(event);
    const bool handled = QMainWindow::event(event);
    // The frame is known only once the window manager has framed the shown window (by its
    // first paint, at the latest); if it does not fit, the window is placed again.
    if (!m_frameKnown && isVisible() && windowHandle() &&
        (type == QEvent::Paint || type == QEvent::Move || type == QEvent::Resize ||
         type == QEvent::WindowActivate)) {
        const QMargins frame = windowHandle()->frameMargins();
        // A null frame counts as not reported yet, so the check waits for a later event; a window
        // that never gets a frame keeps its first placement.
        if (!frame.isNull()) {
            // Set before placing again, because placeOnScreen() reads it to choose the margins and
            // the move and resize events it causes come back here. It also limits this to one
            // correction, so later moves by the user stand.
            m_frameKnown = true;
            const QScreen* screen = QGuiApplication::primaryScreen();
            if (screen && !screen->availableGeometry().contains(
                              geometry().marginsAdded(frame + roundingSlack(this))))
                placeOnScreen();
        }
    }
    return handled;
}

void StudioWindow::buildMenus()
{
    QMenu* app = menuBar()->addMenu(tr("Tessaly"));
    app->addAction(tr("Settings…"), QKeySequence(Qt::CTRL | Qt::Key_Comma), this,
                   [this] { m_studio.open(); });
    app->addSeparator();
    app->addAction(tr("Hide Tessaly Windows"), QKeySequence(Qt::CTRL | Qt::Key_H), this,
                   &QWidget::close);
    app->addAction(tr("Quit Tessaly"), QKeySequence(Qt::CTRL | Qt::Key_Q), this, [this] {
        // The hook is looked up when the item is triggered, so one set after the window was built
        // is used, and an unset one does nothing.
        if (m_studio.hooks().quit)
            m_studio.hooks().quit();
    });

    QMenu* edit = menuBar()->addMenu(tr("Edit"));
    edit->addAction(tr("Undo"), QKeySequence::Undo, this, [] { toFocus("undo"); });
    edit->addAction(tr("Redo"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), this,
                    [] { toFocus("redo"); });
    edit->addSeparator();
    edit->addAction(tr("Cut"), QKeySequence::Cut, this, [] { toFocus("cut"); });
    edit->addAction(tr("Copy"), QKeySequence::Copy, this, [] { toFocus("copy"); });
    edit->addAction(tr("Paste"), QKeySequence::Paste, this, [] { toFocus("paste"); });
    edit->addAction(tr("Select All"), QKeySequence::SelectAll, this, [] { toFocus("selectAll"); });

    QMenu* window = menuBar()->addMenu(tr("Window"));
    window->addAction(tr("Close"), QKeySequence(Qt::CTRL | Qt::Key_W), this, &QWidget::close);
    window->addAction(tr("Minimize"), QKeySequence(Qt::CTRL | Qt::Key_M), this,
                      &QWidget::showMinimized);
}

QWidget* StudioWindow::buildSidebar()
{
    auto* side = new QWidget(this);
    side->setObjectName(s("sidebarPane"));
    side->setFixedWidth(190);
    auto* column = new QVBoxLayout(side);
    column->setContentsMargins(10, 12, 10, 12);
    column->setSpacing(10);

    m_sidebar = new QListWidget(side);
    m_sidebar->setObjectName(s("sidebar"));
    m_sidebar->setAccessibleName(tr("Sections"));
    m_sidebar->setFrameShape(QFrame::NoFrame);
    m_sidebar->setIconSize(QSize(18, 18));
    m_sidebar->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const QColor accent = StudioStyle::accent();
    // Rows are added in the order of the enum, so a row number and int(section) can stand for each
    // other here and in showSection().
    for (StudioSection section : allStudioSections()) {
        auto* item =
            new QListWidgetItem(SymbolGlyph::icon(studioSectionSymbol(section), accent, 18),
                                studioSectionTitle(section), m_sidebar);
        item->setSizeHint(QSize(0, 32));
    }
    connect(m_sidebar, &QListWidget::currentRowChanged, this, [this](int row) {
        // The row is -1 when none is current; as a size_t it would index far past the array.
        if (row >= 0)
            m_studio.state().setSection(allStudioSections()[size_t(row)]);
    });
    column->addWidget(m_sidebar, 1);

    // Edit-mode card.
    auto* card = new QFrame(side);
    card->setObjectName(s("editCard"));
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(10, 10, 10, 10);
    cardColumn->setSpacing(4);
    auto* editing = new QCheckBox(tr("Edit Layout"), card);
    editing->setObjectName(s("editLayout"));
    auto* caption = new QLabel(card);
    caption->setObjectName(s("caption"));
    caption->setWordWrap(true);
    cardColumn->addWidget(editing);
    cardColumn->addWidget(caption);
    EditState& edit = m_studio.store().edit();
    const StudioHooks& hooks = m_studio.hooks();
    // Asked once and copied into refresh, so the caption keeps these keys until the window is next
    // created.
    const QString editKeys =
        (hooks.shortcuts ? hooks.shortcuts() : ShortcutTexts::standardListing())
            .keysFor(QStringLiteral("edit"));
    const auto refresh = [editing, caption, &edit, editKeys] {
        // Keeps toggled quiet while the box is brought in line with the state; otherwise the
        // change would go back to setEditing() as if the user had made it.
        const QSignalBlocker block(editing);
        editing->setChecked(edit.isEditing());
        caption->setText(edit.isEditing()
                             ? tr("Drag widgets to move them. Use the corner handle to resize.")
                             : tr("Turn on to move and resize widgets. %1").arg(editKeys));
    };
    refresh();
    connect(editing, &QCheckBox::toggled, &edit, &EditState::setEditing);
    connect(&edit, &EditState::isEditingChanged, card, refresh);
    column->addWidget(card);

    auto* quit = new QPushButton(SymbolGlyph::icon(s("power"), palette().color(QPalette::Text), 16),
                                 tr("Quit Tessaly"), side);
    quit->setObjectName(s("quit"));
    quit->setToolTip(tr("Quit Tessaly (Ctrl+Q)"));
    connect(quit, &QPushButton::clicked, this, [this] {
        if (m_studio.hooks().quit)
            m_studio.hooks().quit();
    });
    column->addWidget(quit);
    return side;
}

void StudioWindow::showSection(StudioSection section)
{
    {
        // Selecting the row would otherwise emit currentRowChanged and lead back into setSection()
        // for a section the state already holds.
        const QSignalBlocker block(m_sidebar);
        m_sidebar->setCurrentRow(int(section));
    }
    // Deletion waits for the event loop, since one of the old view's own handlers may have asked
    // for the switch; hidden, the view takes no room in the layout meanwhile.
    if (m_section) {
        m_section->hide();
        m_section->deleteLater();
    }
    // Each switch builds a new view, so whatever must survive it belongs in StudioState or the
    // store. A new enumerator needs its case here: without one, m_section would still point at the
    // view just hidden and due for deletion.
    switch (section) {
    case StudioSection::welcome:
        m_section = new WelcomeSection(m_studio, m_contentHost);
        break;
    case StudioSection::gallery:
        m_section = new GallerySection(m_studio, m_contentHost);
        break;
    case StudioSection::desktop:
        m_section = new DesktopSection(m_studio, m_contentHost);
        break;
    case StudioSection::organizer:
        m_section = new OrganizerSection(m_studio, m_contentHost);
        break;
    case StudioSection::appearance:
        m_section = new AppearanceSection(m_studio, m_contentHost);
        break;
    case StudioSection::privacy:
        m_section = new PrivacySection(m_studio, m_contentHost);
        break;
    case StudioSection::profiles:
        m_section = new ProfilesSection(m_studio, m_contentHost);
        break;
    case StudioSection::general:
        m_section = new GeneralSection(m_studio, m_contentHost);
        break;
    }
    // Adding the view to the layout also gets it shown when the window is already visible; a child
    // created that late stays hidden by itself.
    m_contentHost->layout()->addWidget(m_section);
}
