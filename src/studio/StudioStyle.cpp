/*
 * Supplies the colours, style sheet and text styles shared by the Studio window and its sections.
 * The sheet is one template whose @names are filled from a light or a dark set of colours. Its
 * selectors match object names and dynamic properties, so code names a widget or sets a property
 * and leaves the colour to the sheet. The layout helpers build a section's scrolling page and
 * empty a layout before it is refilled.
 */
#include "StudioStyle.h"

#include <QLabel>
#include <QMargins>
#include <QPalette>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace StudioStyle {

// The sheet spells this colour out itself, as #0A84FF and, for translucent selections, as
// rgba(10,132,255,0.16): 0x0A is 10, 0x84 is 132, 0xFF is 255. A new accent has to be entered
// there too.
QColor accent()
{
    return QColor(0x0A, 0x84, 0xFF);
}

namespace {
/// The colours the sheet is made of, light or dark.
struct Colours {
    const char* window;
    const char* sidebar;
    const char* divider;
    const char* text;
    const char* hover;
    const char* card;
    const char* cardBorder;
    const char* editBorder;
    const char* secondary;
    const char* danger;
    const char* control;
    const char* controlBorder;
    const char* disabledProminent;
};

// Values are assigned by position, so both sets must follow the field order of Colours. A new
// field needs a value at the same place in each set and an entry in the names table of sheet().
const Colours lightColours{"#F5F5F7", "#ECECEF", "#D6D6DA", "#1D1D1F", "rgba(0,0,0,0.05)",
                           "#FFFFFF", "#E2E2E6", "#DADADF", "#6E6E73", "#D70015", "#FFFFFF",
                           "#C9C9CE", "#8EC2FF"};
const Colours darkColours{"#1E1E20", "#2A2A2D", "#3A3A3E", "#F5F5F7", "rgba(255,255,255,0.07)",
                          "#2C2C2E", "#3A3A3C", "#48484A", "#98989D", "#FF6961", "#3A3A3C",
                          "#545458", "#1F4F80"};
} // namespace

QString sheet(bool dark)
{
    const Colours& c = dark ? darkColours : lightColours;
    QString text = QStringLiteral(R"(
QMainWindow#StudioWindow, QWidget#content { background: @window; }
QWidget#sidebarPane { background: @sidebar; }
QFrame#divider { color: @divider; }
QListWidget#sidebar { background: transparent; outline: 0; font-size: 13px; }
QListWidget#sidebar::item { border-radius: 7px; padding: 4px 6px; color: @text; }
QListWidget#sidebar::item:hover { background: @hover; }
QListWidget#sidebar::item:selected { background: rgba(10,132,255,0.16); color: @text; }
QFrame#editCard { background: @card; border: 1px solid @editBorder; border-radius: 10px; }
QLabel#caption { color: @secondary; font-size: 11px; }
QLabel[secondary="true"] { color: @secondary; }
QLabel[danger="true"], QPushButton[danger="true"] { color: @danger; }
QFrame#card { background: @card; border: 1px solid @cardBorder; border-radius: 12px; }
QFrame#formBox { background: @card; border: 1px solid @cardBorder; border-radius: 10px; }
QLabel#help { color: @secondary; }
QPushButton[prominent="true"] { background: #0A84FF; color: white; border: none;
    border-radius: 6px; padding: 5px 12px; font-weight: 600; }
QPushButton[prominent="true"]:hover { background: #0077ED; }
QPushButton[prominent="true"]:disabled { background: @disabledProminent; }
QPushButton[added="true"] { background: #30B158; }
QToolButton[segment] { border: 1px solid @controlBorder; background: @control; padding: 3px 10px;
    color: @text; }
QToolButton[segment]:checked { background: #0A84FF; color: white; border-color: #0A84FF; }
QToolButton[segment="first"] { border-top-left-radius: 6px; border-bottom-left-radius: 6px; }
QToolButton[segment="last"] { border-top-right-radius: 6px; border-bottom-right-radius: 6px; }
QToolButton[segment="only"] { border-radius: 6px; }
QToolButton[chip="true"] { border: 1px solid @controlBorder; border-radius: 11px; padding: 3px 10px;
    background: @control; color: @text; }
QToolButton[chip="true"]:checked { background: #0A84FF; border-color: #0A84FF; color: white; }
QListWidget#widgetList { background: @card; border: 1px solid @cardBorder; border-radius: 10px;
    outline: 0; }
QListWidget#widgetList::item { border-radius: 7px; }
QListWidget#widgetList::item:selected { background: rgba(10,132,255,0.16); }
QScrollArea { background: transparent; border: none; }
QScrollArea > QWidget > QWidget { background: transparent; }
)");
    // With @card replaced first, "1px solid @cardBorder" would become "1px solid #FFFFFFBorder" in
    // the light sheet, which is no colour. A name used in the template but absent here would stay
    // in the sheet unreplaced.
    const std::pair<const char*, const char*> names[] = {
        {"@window", c.window},       {"@sidebar", c.sidebar},
        {"@divider", c.divider},     {"@text", c.text},
        {"@hover", c.hover},         {"@cardBorder", c.cardBorder},
        {"@card", c.card},           {"@editBorder", c.editBorder},
        {"@secondary", c.secondary}, {"@danger", c.danger},
        {"@controlBorder", c.controlBorder}, {"@control", c.control},
        {"@disabledProminent", c.disabledProminent},
    };
    // Longer names first where one begins another (@cardBorder before @card).
    for (const auto& [name, colour] : names)
        text.replace(QLatin1String(name), QLatin1String(colour));
    return text;
}

QPalette palette(bool dark)
{
    // Qt works out the other roles, text included, from the button and window colours; the dark
    // look sets its text and base roles itself.
    if (!dark)
        return QPalette(QColor(0xEF, 0xEF, 0xF1), QColor(0xF5, 0xF5, 0xF7));
    QPalette p(QColor(0x3A, 0x3A, 0x3C), QColor(0x1E, 0x1E, 0x20));
    p.setColor(QPalette::WindowText, QColor(0xF5, 0xF5, 0xF7));
    p.setColor(QPalette::Text, QColor(0xF5, 0xF5, 0xF7));
    p.setColor(QPalette::ButtonText, QColor(0xF5, 0xF5, 0xF7));
    p.setColor(QPalette::Base, QColor(0x2C, 0x2C, 0x2E));
    p.setColor(QPalette::AlternateBase, QColor(0x32, 0x32, 0x35));
    p.setColor(QPalette::PlaceholderText, QColor(0x8E, 0x8E, 0x93));
    p.setColor(QPalette::Highlight, accent());
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, QColor(0x2C, 0x2C, 0x2E));
    p.setColor(QPalette::ToolTipText, QColor(0xF5, 0xF5, 0xF7));
    // setColor without a group writes the role for every group, disabled included, so these dimmed
    // entries must follow the general ones or be overwritten.
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x8E, 0x8E, 0x93));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x8E, 0x8E, 0x93));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x8E, 0x8E, 0x93));
    return p;
}

void heading(QLabel* label, int points)
{
    // One point is one device-independent pixel.
    QFont font = label->font();
    font.setPixelSize(points);
    font.setBold(true);
    label->setFont(font);
}

void secondary(QLabel* label, bool caption)
{
    // A property the window's style sheet colours, so it follows light and dark.
    label->setProperty("secondary", true);
    // A 10 point label becomes 8.5 points. The font must be sized in points: pointSizeF() is -1
    // for one sized in pixels, as heading() leaves it.
    if (caption) {
        QFont font = label->font();
        font.setPointSizeF(font.pointSizeF() * 0.85);
        label->setFont(font);
    }
}

void danger(QWidget* widget) { widget->setProperty("danger", true); }

void clearLater(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        // takeAt() hands the item over to the caller. It is only the layout's wrapper, so deleting
        // it leaves the widget to deleteLater().
        delete item;
    }
}

QVBoxLayout* scrollingColumn(QWidget* section, const QMargins& margins, int spacing)
{
    // Installs the layout on `section`, which must not have one yet. The scroll area, page and
    // column all hang below `section` and go with it.
    auto* outer = new QVBoxLayout(section);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(section);
    // Lets the page fill the viewport instead of staying at its size hint; a scroll bar appears
    // once the page's minimum no longer fits.
    scroll->setWidgetResizable(true);
    // Scrolls sideways too when the screen is narrower than the page can shrink.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A keyboard stop with nothing to operate: the page scrolls to whichever control has focus.
    scroll->setFocusPolicy(Qt::NoFocus);
    outer->addWidget(scroll);
    auto* page = new QWidget; // owned by the scroll area
    scroll->setWidget(page);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(margins);
    column->setSpacing(spacing);
    return column;
}

} // namespace StudioStyle
