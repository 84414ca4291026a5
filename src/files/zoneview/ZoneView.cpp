/*
 * Ties one zone's settings and files to the widgets that show them. Settings come from the model
 * and files from a controller, which is replaced when the zone's identity changes; both arrive as
 * signals and are pushed into the header, tabs and file view. What the user does travels the other
 * way, as signals from those widgets to the controller or as writes to the model, whose change
 * signal then refreshes the display. Rolling up, hovering and searching are decided here, and
 * applyBody must run after each of them to show the result.
 */
#include "ZoneView.h"

#include "AppStore.h"
#include "AutomationQueue.h"
#include "Colour.h"
#include "CommandRunner.h"
#include "DropHighlight.h"
#include "FileActions.h"
#include "PreviewWindow.h"
#include "QuickLook.h"
#include "ThumbnailLoader.h"
#include "TypeTabBar.h"
#include "ZoneController.h"
#include "ZoneFileView.h"
#include "ZoneFocusSearch.h"
#include "ZoneHeader.h"
#include "ZoneViewRules.h"
#include "chrome/ChromeHooks.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

namespace {
const QString kCollapsed = u"collapsed"_qs;
const QString kAutoCollapse = u"autoCollapse"_qs;
const QString kExpandedH = u"expandedH"_qs;

QColor colourOf(const QString& text)
{
    // The channels are fractions from 0 to 1 here, hence the floating-point constructor.
    const Rgb c = parseColour(text);
    return QColor::fromRgbF(float(c.r), float(c.g), float(c.b));
}

// The divider under the header, at 0.4 opacity of the primary colour.
class Divider final : public QWidget {
public:
    explicit Divider(QWidget* parent) : QWidget(parent) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QColor c = palette().color(QPalette::WindowText);
        // The two factors multiply to an opacity of 0.14.
        c.setAlphaF(0.4f * 0.35f);
        painter.fillRect(rect(), c);
    }
};

// Writes a colour for a style sheet. The alpha is given from 0 to 255 like the channels, so an
// opacity of 0.2 becomes 51.
QString rgba(const QColor& c)
{
    return u"rgba(%1, %2, %3, %4)"_qs.arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

// Uses the same test as a drop, so Paste is enabled for the data a drop would take.
bool clipboardHasFiles()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return !ZoneViewRules::droppedFiles(data).isEmpty();
}
} // namespace

// Builds and connects the widgets first, because the controller fills them as soon as it is made.
// The slots test m_controller, which does not exist yet while they are connected. `store` may be
// null; a loader passed in is held by reference and must outlive the view.
ZoneView::ZoneView(WidgetModelPtr model, AppStore* store, const QColor& themeAccent,
                   QWidget* parent, ThumbnailLoader* thumbnails)
    : QWidget(parent), m_model(std::move(model)), m_store(store),
      m_thumbnails(thumbnails ? *thumbnails : ThumbnailLoader::shared()), m_themeAccent(themeAccent)
{
    setAcceptDrops(true);
    setAttribute(Qt::WA_TranslucentBackground);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_header = new ZoneHeader(m_model, this);
    layout->addWidget(m_header);

    // Everything below the header sits in this one widget, so rolling up hides it in one step.
    m_body = new QWidget(this);
    auto* body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(new Divider(m_body));
    m_tabs = new TypeTabBar(m_body);
    m_tabs->hide();
    body->addWidget(m_tabs);
    m_files = new ZoneFileView(m_thumbnails, m_body);
    body->addWidget(m_files, 1);
    layout->addWidget(m_body, 1);

    // Lies over the whole zone and is in no layout, so resizeEvent and setDropTarget give it its
    // size.
    m_highlight = new DropHighlight(this);
    m_highlight->hide();

    connect(m_header, &ZoneHeader::filterClicked, this, [this] { setSearching(!m_searching); });
    connect(m_header, &ZoneHeader::rollUpClicked, this, &ZoneView::toggleRollUp);
    connect(m_header, &ZoneHeader::titleDoubleClicked, this, &ZoneView::toggleRollUp);
    connect(m_header, &ZoneHeader::optionsClicked, this, [this](const QPoint& at) {
        QMenu* menu = makeOptionsMenu(this);
        // popup() returns at once, so the menu has to delete itself when it closes; otherwise each
        // opening would leave one behind until the view goes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(at);
    });
    connect(m_tabs, &TypeTabBar::tabChosen, this, [this](std::optional<FileKind> tab) {
        if (m_controller)
            m_controller->setTab(tab);
    });

    connect(m_files, &ZoneFileView::clicked, this,
            [this](const FileEntry& entry, Qt::KeyboardModifiers modifiers) {
                if (m_controller)
                    m_controller->click(entry, modifiers);
            });
    connect(m_files, &ZoneFileView::doubleClicked, this, [this](const FileEntry& entry) {
        // Only that file, whatever else is selected.
        if (m_controller)
            m_controller->open({entry});
    });
    connect(m_files, &ZoneFileView::backgroundClicked, this, [this] {
        if (m_controller)
            m_controller->clearSelection();
    });
    connect(m_files, &ZoneFileView::menuRequested, this,
            [this](const FileEntry& entry, const QPoint& at) {
                QMenu* menu = makeFileMenu(entry, this);
                menu->setAttribute(Qt::WA_DeleteOnClose);
                menu->popup(at);
            });
    connect(m_files, &ZoneFileView::backgroundMenuRequested, this, [this](const QPoint& at) {
        QMenu* menu = makeOptionsMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(at);
    });
    connect(m_files, &ZoneFileView::droppedOnItem, this, &ZoneView::itemDropped);
    connect(m_files, &ZoneFileView::droppedOnBackground, this, [this](const QList<QUrl>& urls) {
        if (m_controller)
            m_controller->drop(urls);
    });
    connect(m_files, &ZoneFileView::dragOverChanged, this, &ZoneView::setDropTarget);

    connect(m_model.get(), &WidgetModel::configChanged, this, &ZoneView::configChanged);
    // The signal is shared by the zones, so each compares the id with its own.
    connect(&ZoneFocusSearch::shared(), &ZoneFocusSearch::requested, this, [this](const QUuid& id) {
        if (id != m_model->id())
            return;
        // Does nothing when the filter is already open, so the focus is set separately below.
        setSearching(true);
        filter().setFocus(Qt::ShortcutFocusReason);
    });
    if (m_store) {
        connect(&m_store->theme(), &ThemeStore::themeChanged, this, [this](const Theme& theme) {
            static_cast<DropHighlight*>(m_highlight)->setRadius(theme.cornerRadius);
        });
        static_cast<DropHighlight*>(m_highlight)->setRadius(m_store->theme().theme().cornerRadius);
    }

    // The controller comes first: applyConfig ends in showFiles, which returns at once without
    // one.
    buildController();
    applyConfig();
    // A zone that rolls up when not hovered starts rolled up, whatever height it was left at.
    if (m_model->boolean(kCollapsed, false) && !m_hovering &&
        m_model->frame().h != ZoneViewRules::collapsedHeight)
        resizeTo(ZoneViewRules::collapsedHeight);
}

ZoneView::~ZoneView()
{
    // Runs before the members are destroyed, while the controller that identifies the key handler
    // still exists.
    removeKeys();
}

// Calling this creates the field, so code that just wants to look at an existing one tests
// m_filter instead.
QLineEdit& ZoneView::filter()
{
    // Built when the filter first opens: most zones never show it.
    if (m_filter)
        return *m_filter;
    m_filterRow = new QWidget(m_body);
    auto* filterLayout = new QVBoxLayout(m_filterRow);
    filterLayout->setContentsMargins(10, 6, 10, 0);
    m_filter = new QLineEdit(m_filterRow);
    m_filter->setPlaceholderText(u"Filter files"_qs);
    m_filter->setClearButtonEnabled(false);
    m_filter->setAccessibleName(u"Filter files"_qs);
    filterLayout->addWidget(m_filter);
    // Stays hidden until applyBody shows it for a search.
    m_filterRow->hide();
    // Under the divider, above the tabs and files, and in that place in the tab order.
    static_cast<QVBoxLayout*>(m_body->layout())->insertWidget(1, m_filterRow);
    // The toolkit only orders widgets that take focus, and the header takes none: lend it a
    // policy for the call, which puts the field right after the header's own place.
    const Qt::FocusPolicy headerPolicy = m_header->focusPolicy();
    m_header->setFocusPolicy(Qt::TabFocus);
    QWidget::setTabOrder(m_header, m_filter);
    m_header->setFocusPolicy(headerPolicy);
    // Filled before the connection below is made, so copying the controller's search into the
    // field does not send it back.
    if (m_controller)
        m_filter->setText(m_controller->search());
    connect(m_filter, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (m_controller)
            m_controller->setSearch(text);
    });
    return *m_filter;
}

// Starts the zone afresh with a new controller, closing the search and dropping the highlight, tab
// and selection of the last one. Used at construction and whenever the identity changes.
void ZoneView::buildController()
{
    // Must come before the controller is replaced, because the handler is removed by the old
    // controller's address.
    removeKeys();
    m_controller = std::make_unique<ZoneController>(m_model);
    m_identity = ZoneController::identity(*m_model);
    m_searching = false;
    m_dropTarget = false;
    m_highlight->hide();
    if (m_filter) {
        // Without the blocker, clearing the field would send an empty search to the new
        // controller.
        const QSignalBlocker block(m_filter);
        m_filter->clear();
    }
    // Connections made from this object end with it, so a replaced controller needs no
    // disconnecting.
    ZoneController* c = m_controller.get();
    connect(c, &ZoneController::filesChanged, this, &ZoneView::showFiles);
    connect(c, &ZoneController::loadedChanged, this, &ZoneView::showFiles);
    connect(c, &ZoneController::searchChanged, this, [this] {
        // Typing sets the search, which signals back here. The comparison ends that loop and
        // leaves the cursor where it is while the user types.
        if (m_filter && m_filter->text() != m_controller->search())
            m_filter->setText(m_controller->search());
        showFiles();
    });
    connect(c, &ZoneController::kindsPresentChanged, this, &ZoneView::applyBody);
    connect(c, &ZoneController::tabChanged, this, [this] { m_tabs->setTab(m_controller->tab()); });
    connect(c, &ZoneController::selectionChanged, this, [this] {
        const QSet<QString>& selection = m_controller->selection();
        m_files->setSelection(selection);
        // Arrow keys move a single selection: keep it in view.
        if (selection.size() == 1) {
            // The selection holds paths but the view scrolls by index, so the file is looked up in
            // the list as now ordered.
            const QList<FileEntry>& files = m_controller->files();
            for (int i = 0; i < files.size(); ++i) {
                if (selection.contains(files[i].path())) {
                    m_files->ensureVisible(i);
                    break;
                }
            }
        }
    });
    connect(c, &ZoneController::renameRequested, this, [this](const FileEntry& entry) {
        if (m_controller)
            m_controller->rename(entry, window());
    });
    connect(c, &ZoneController::quickLookRequested, this, [this](const QList<QUrl>& urls) {
        QuickLook::shared().toggle(urls, window(), AutomationQueue::shared());
    });
    connect(c, &ZoneController::notice, this, [this](const QString& text) {
        // Shows the notice halfway across the zone, at the header's lower edge.
        QToolTip::showText(mapToGlobal(QPoint(width() / 2, ZoneHeader::height)), text, this);
    });
    // The mode is handed out here and not in applyConfig, so a new mode reaches these widgets with
    // a new controller.
    m_header->setMode(c->mode());
    m_files->setMode(c->mode());
    m_files->setSelection({});
    m_tabs->setTab(std::nullopt);
    showFiles();
    applyBody();
    // A rebuild while the zone is on screen brings no show event, so the keys are installed here.
    // During construction the view is not visible yet and showEvent does it.
    if (isVisible())
        installKeys();
}

void ZoneView::configChanged()
{
    // A change that leaves the identity alone keeps the controller, and with it the search and the
    // selection.
    if (ZoneController::identity(*m_model) != m_identity)
        buildController();
    applyConfig();
}

// The zone's own colour wins, then the theme's accent, then the palette's highlight when no valid
// accent was given.
QColor ZoneView::accent() const
{
    const QString hex = m_model->text(u"accentHex"_qs);
    if (!hex.isEmpty())
        return colourOf(hex);
    return m_themeAccent.isValid() ? m_themeAccent : palette().color(QPalette::Highlight);
}

// Reads the display settings again and passes them all on, without working out which one changed.
// It runs after a settings change and after a palette change, so it must be fine to repeat.
void ZoneView::applyConfig()
{
    const WidgetModel& m = *m_model;
    const QColor accentColour = accent();
    m_header->setTitle(m.text(u"title"_qs, u"Zone"_qs));
    // Where the keyboard lands in a zone: a screen reader says the zone's name with the list.
    m_files->setAccessibleName(m.text(u"title"_qs, u"Zone"_qs));
    m_header->setAccent(accentColour);
    m_header->setCollapsed(m.boolean(kCollapsed, false));
    m_header->setLocked(m.boolean(u"locked"_qs, false));
    m_tabs->setAccent(accentColour);
    styleFilter(accentColour);
    static_cast<DropHighlight*>(m_highlight)->setAccent(accentColour);
    ZoneFileView::Look look;
    look.list = m.text(u"view"_qs, u"grid"_qs) == u"list";
    // These three calls give a default and then the range the value is held to, 44 within 16 to
    // 128 for the icon size.
    look.iconSize = m.clampedNumber(u"iconSize"_qs, 44, 16, 128);
    look.spacing = m.clampedNumber(u"spacing"_qs, 4, 0, 40);
    look.labelSize = m.clampedNumber(u"labelSize"_qs, 10.5, 8, 20);
    look.hideExtensions = m.boolean(u"hideExtensions"_qs, false);
    look.accent = accentColour;
    m_files->setLook(look);
    showFiles();
    applyBody();
}

void ZoneView::styleFilter(const QColor& accent)
{
    // A small rounded field drawn in the zone's own colours, whatever the desktop's style.
    // Styled when first shown: a style sheet brings the toolkit's style sheet engine along,
    // which nothing else a zone shows at rest needs.
    if (!m_searching)
        return;
    const QColor text = palette().color(QPalette::WindowText);
    QColor border = text;
    border.setAlphaF(0.2f);
    QColor fill = text;
    fill.setAlphaF(0.06f);
    const QString sheet = u"QLineEdit { border: 1px solid %1; border-radius: 6px; padding: 2px 7px;"
                          " background: %2; selection-background-color: %3; font-size: 12px; }"
                          " QLineEdit:focus { border: 1px solid %3; }"_qs.arg(
                              rgba(border), rgba(fill), accent.name());
    // Setting a style sheet restyles the field, so an unchanged one is not set again. The call to
    // filter() also makes sure m_filter exists for the next line.
    if (filter().styleSheet() != sheet)
        m_filter->setStyleSheet(sheet);
}

bool ZoneView::isBodyShown() const
{
    return ZoneViewRules::bodyShown(m_model->boolean(kCollapsed, false),
                                    m_model->boolean(kAutoCollapse, false), m_hovering);
}

// Brings the visible parts in line with the current state and keeps none of its own, so it can be
// called after any change.
void ZoneView::applyBody()
{
    m_body->setVisible(isBodyShown());
    // A search that is open needs its field, so this creates it if necessary.
    if (m_searching)
        filter();
    if (m_filterRow)
        m_filterRow->setVisible(m_searching);
    m_header->setSearching(m_searching);
    // The tab bar appears when the controller reports kinds. Otherwise it is hidden and keeps its
    // old ones.
    const bool tabs = m_controller && !m_controller->kindsPresent().isEmpty();
    if (tabs)
        m_tabs->setKinds(m_controller->kindsPresent());
    m_tabs->setVisible(tabs);
}

// Copies the controller's current list to the view. The header counts that same list, so the
// number matches what is shown.
void ZoneView::showFiles()
{
    if (!m_controller)
        return;
    m_files->setFiles(m_controller->files());
    m_header->setCount(m_controller->files().size());
    ZoneViewRules::EmptyState empty = ZoneViewRules::emptyState(
        m_controller->mode(), m_controller->search(), m_model->text(u"tag"_qs));
    // Not listed yet: nothing to say.
    if (!m_controller->loaded())
        empty = {};
    m_files->setEmptyState(empty);
}

void ZoneView::setSearching(bool searching)
{
    if (searching == m_searching)
        return;
    // Set before the calls below, since styleFilter returns early and applyBody hides the row
    // while this is false.
    m_searching = searching;
    if (!searching) {
        if (m_filter)
            m_filter->clear(); // and so the search
        // Covers the case where the field was never built and so cannot clear the search by its
        // own signal.
        if (m_controller)
            m_controller->setSearch({});
    }
    if (searching)
        styleFilter(accent());
    // Shows the row before the field in it asks for the focus.
    applyBody();
    if (searching)
        filter().setFocus(Qt::OtherFocusReason);
}

// Writes the new frame to the model and does not resize this widget itself.
void ZoneView::resizeTo(double height)
{
    m_model->setFrame(ZoneViewRules::withHeightKeepingTop(m_model->frame(), height));
}

void ZoneView::toggleRollUp()
{
    const bool collapsed = m_model->boolean(kCollapsed, false);
    // Saved just when rolling up, so the collapsed height never replaces the one to return to. A
    // zone 300 high stores 300 and gets it back at the next toggle; with nothing stored, 220 is
    // used.
    if (!collapsed)
        m_model->setNumber(kExpandedH, m_model->frame().h);
    m_model->setBool(kCollapsed, !collapsed);
    resizeTo(collapsed ? ZoneViewRules::expandedHeight(m_model->number(kExpandedH, 220))
                       : ZoneViewRules::collapsedHeight);
}

void ZoneView::setHovering(bool hovering)
{
    if (hovering == m_hovering)
        return;
    m_hovering = hovering;
    // Hovering opens the zone for a while and leaves the collapsed setting true, which is how it
    // knows to close again when the pointer leaves. Zones without both settings keep their height.
    if (m_model->boolean(kAutoCollapse, false) && m_model->boolean(kCollapsed, false))
        resizeTo(hovering ? ZoneViewRules::expandedHeight(m_model->number(kExpandedH, 220))
                          : ZoneViewRules::collapsedHeight);
    applyBody();
}

void ZoneView::enterEvent(QEnterEvent* event)
{
    setHovering(true);
    QWidget::enterEvent(event);
}

void ZoneView::leaveEvent(QEvent* event)
{
    setHovering(false);
    QWidget::leaveEvent(event);
}

void ZoneView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_highlight->setGeometry(rect());
}

void ZoneView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        // The host hands the theme's accent down as the palette's highlight.
        m_themeAccent = palette().color(QPalette::Highlight);
        // A full pass is needed because the filter's style sheet has palette colours written into
        // it and would keep the old ones.
        applyConfig();
    }
}

// ---- keys ----

void ZoneView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The key handler is tied to visibility, so a hidden zone takes no keys.
    installKeys();
}

void ZoneView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    removeKeys();
}

void ZoneView::installKeys()
{
    if (!m_controller)
        return;
    // The model can outlive this view, so the handler holds a guarded pointer and reports the key
    // as unused once the view is gone.
    QPointer<ZoneView> self(this);
    m_model->installKeyHandler(m_controller.get(),
                               [self](QEvent* event) { return self && self->handleKey(event); });
    m_keysInstalled = true;
}

void ZoneView::removeKeys()
{
    // The flag lets this be called twice in a row, as when the view is hidden and then destroyed.
    if (!m_keysInstalled || !m_controller)
        return;
    // Only while it is still ours: a newer view of the same zone keeps its handler.
    m_model->removeKeyHandler(m_controller.get());
    m_keysInstalled = false;
}

// Returns true when the key was used. The filter field comes first while it has the focus, so
// letters and arrows typed there do not reach the file list.
bool ZoneView::handleKey(QEvent* event)
{
    if (!m_controller || event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (m_searching && m_filter && m_filter->hasFocus()) {
        // Typing goes to the field; Escape closes it and shows every file again.
        if (key->key() == Qt::Key_Escape) {
            setSearching(false);
            return true;
        }
        return false;
    }
    return m_controller->handleKey(event);
}

// ---- drops ----

void ZoneView::setDropTarget(bool on)
{
    if (on == m_dropTarget)
        return;
    m_dropTarget = on;
    // Sized and raised at each change, so the highlight covers the zone as it is now and lies
    // above its siblings.
    m_highlight->setGeometry(rect());
    m_highlight->setVisible(on);
    m_highlight->raise();
}

// Receives drags over parts that take none themselves, such as the header. The file view handles
// its own and reports them through dragOverChanged.
void ZoneView::dragEnterEvent(QDragEnterEvent* event)
{
    if (ZoneViewRules::droppedFiles(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setDropTarget(true);
}

void ZoneView::dragLeaveEvent(QDragLeaveEvent*)
{
    setDropTarget(false);
}

void ZoneView::dropEvent(QDropEvent* event)
{
    // A drop is not followed by a leave event, so the highlight has to be switched off here.
    setDropTarget(false);
    const QList<QUrl> urls = ZoneViewRules::droppedFiles(event->mimeData());
    // Answers with a copy where the source allows one, so the source is not told that its files
    // were moved. Otherwise the proposed action stands.
    if (event->possibleActions() & Qt::CopyAction) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->acceptProposedAction();
    }
    if (m_controller && !urls.isEmpty())
        m_controller->drop(urls);
}

void ZoneView::itemDropped(const FileEntry& entry, const QList<QUrl>& urls)
{
    if (!m_controller || urls.isEmpty())
        return;
    // A folder that takes drops receives the files. For any other item its name goes along, to
    // mark the place in the order.
    if (ZoneViewRules::dropsInto(entry, m_controller->mode()))
        m_controller->dropInto(entry, urls);
    else
        m_controller->drop(urls, entry.name);
}

// ---- menus ----

ZoneOptionsMenu::State ZoneView::optionsState() const
{
    // A snapshot taken when the menu is opened; later changes do not reach a menu already on
    // screen.
    ZoneOptionsMenu::State s;
    const WidgetModel& m = *m_model;
    s.mode = m_controller ? m_controller->mode() : m.text(u"mode"_qs, u"rules"_qs);
    s.view = m.text(u"view"_qs, u"grid"_qs);
    s.sort = m.text(u"sort"_qs, u"name"_qs);
    s.iconSize = m.clampedNumber(u"iconSize"_qs, 44, 16, 128);
    s.typeTabs = m.boolean(u"typeTabs"_qs, false);
    s.autoCollapse = m.boolean(kAutoCollapse, false);
    s.locked = m.boolean(u"locked"_qs, false);
    s.sourceName = m_controller ? QFileInfo(m_controller->sourcePath()).fileName() : QString();
    s.canPaste = clipboardHasFiles();
    return s;
}

QMenu* ZoneView::makeOptionsMenu(QWidget* parent)
{
    // The menu may have another parent and outlive the view, so its callback checks that the view
    // still exists.
    QPointer<ZoneView> self(this);
    return ZoneOptionsMenu::build(
        ZoneOptionsMenu::entries(optionsState()), parent,
        [self](ZoneOptionsMenu::Action action, const QString& key, const QVariant& value) {
            if (self)
                self->optionChosen(action, key, value);
        });
}

void ZoneView::optionChosen(ZoneOptionsMenu::Action action, const QString& key,
                            const QVariant& value)
{
    using Action = ZoneOptionsMenu::Action;
    switch (action) {
    case Action::write:
        // The value's type picks the setter: toggles carry a bool, view and sort a string. Icon
        // sizes are whole numbers and fall through to the last branch, where 60 is stored as 60.0.
        if (value.typeId() == QMetaType::Bool)
            m_model->setBool(key, value.toBool());
        else if (value.typeId() == QMetaType::QString)
            m_model->setText(key, value.toString());
        else
            m_model->setNumber(key, value.toDouble());
        break;
    case Action::newFolder:
        if (m_controller)
            m_controller->newFolder();
        break;
    case Action::paste:
        if (m_controller)
            m_controller->paste();
        break;
    case Action::openSource:
        if (m_controller)
            QDesktopServices::openUrl(QUrl::fromLocalFile(m_controller->sourcePath()));
        break;
    case Action::arrangeZones:
        if (m_store)
            m_store->arrangeZones();
        break;
    case Action::configure:
        // The hook may be unset, and then the entry does nothing.
        if (const auto& open = ChromeHooks::current().openStudio)
            open(u"desktop"_qs, m_model->id());
        break;
    case Action::quit:
        // Without a hook the application itself is asked to quit.
        if (const auto& quit = ChromeHooks::current().quit)
            quit();
        else
            QCoreApplication::quit();
        break;
    }
}

QMenu* ZoneView::makeFileMenu(const FileEntry& entry, QWidget* parent)
{
    QList<FileEntry> selected = m_controller ? m_controller->selectedEntries() : QList<FileEntry>{};
    QList<QUrl> selectedUrls;
    for (const FileEntry& e : selected)
        selectedUrls << e.url;
    // Just the number of targets decides which entries go with them, so this relies on getting
    // either the clicked file alone or the whole selection. The addresses in the menu and the
    // entries acted on must be the same files.
    const QList<QUrl> targetUrls = FileContextMenu::targets(entry.url, selectedUrls);
    const QList<FileEntry> targets = targetUrls.size() == 1 ? QList<FileEntry>{entry} : selected;

    FileContextMenu::Context context;
    context.targets = targetUrls;
    const QString mode = m_controller ? m_controller->mode() : QString();
    context.zone = mode == u"shelf" ? FileContextMenu::ZoneType::shelf
                   : mode == u"tag" ? FileContextMenu::ZoneType::tag
                                    : FileContextMenu::ZoneType::ordinary;
    context.tag = m_controller ? m_controller->tag() : QString();
    // Pinned files are stored by name, and the clicked one alone is looked up, even when several
    // are targets.
    context.clickedIsPinned = m_model->list(u"pinned"_qs).contains(entry.name);
    // The applications are looked up for a single file, so the list stays empty for several.
    if (targetUrls.size() == 1)
        context.applications = FileActions::applicationsFor(entry.url);
    QPointer<ZoneView> self(this);
    // The callback keeps its own copy of the targets, so a selection that changes while the menu
    // is open does not change what the action applies to.
    return FileContextMenu::build(
        FileContextMenu::items(context), parent,
        [self, targets](FileContextMenu::Action action, const QString& applicationId) {
            if (self)
                self->performFileAction(action, targets, applicationId);
        });
}

void ZoneView::performFileAction(FileContextMenu::Action action, const QList<FileEntry>& targets,
                                 const QString& applicationId)
{
    // Also makes the calls to first() below valid.
    if (targets.isEmpty() || !m_controller)
        return;
    QList<QUrl> urls;
    QStringList names;
    for (const FileEntry& e : targets) {
        urls << e.url;
        names << e.name;
    }
    using Action = FileContextMenu::Action;
    // Open With, Rename and Get Info act on the first target; the other commands get the full
    // list.
    switch (action) {
    case Action::separator:
        break;
    case Action::open:
        m_controller->open(targets);
        break;
    case Action::openWith:
        // A failed start is reported with a beep and nothing else.
        if (!FileActions::openWith(urls.first(), applicationId))
            FileActions::beep();
        break;
    case Action::quickLook:
        QuickLook::shared().toggle(urls, window(), AutomationQueue::shared());
        break;
    case Action::rename:
        m_controller->rename(targets.first(), window());
        break;
    case Action::duplicate:
        m_controller->duplicate(targets);
        break;
    case Action::compress:
        FileActions::compress(urls, CommandRunner::shared(), this);
        break;
    case Action::share:
        FileActions::share(urls, window());
        break;
    case Action::copy:
        m_controller->copy(targets);
        break;
    case Action::copyPath:
        FileActions::copyPaths(urls);
        break;
    case Action::showInFileManager:
        FileActions::showInFileManager(urls, AutomationQueue::shared());
        break;
    case Action::getInfo:
        FileActions::getInfo(urls.first(), AutomationQueue::shared(), window());
        break;
    case Action::unpin:
        m_controller->unpin(names);
        break;
    case Action::removeTag:
    case Action::removeFromShelf:
    case Action::moveToTrash:
        // The three entries end in one call, so whether a file is trashed or just taken off the
        // zone is settled by the controller and not by the entry chosen.
        m_controller->trashOrRemove(targets);
        break;
    }
}
