#include "StudioStyle.h"

#include <QLabel>
#include <QMargins>
#include <QScrollArea>
#include <QVBoxLayout>

namespace StudioStyle {

QColor accent()
{
    return QColor(0x0A, 0x84, 0xFF);
}

QString sheet()
{
    return QStringLiteral(R"(
QMainWindow#StudioWindow, QWidget#content { background: #F5F5F7; }
QWidget#sidebarPane { background: #ECECEF; }
QFrame#divider { color: #D6D6DA; }
QListWidget#sidebar { background: transparent; outline: 0; font-size: 13px; }
QListWidget#sidebar::item { border-radius: 7px; padding: 4px 6px; color: #1D1D1F; }
QListWidget#sidebar::item:hover { background: rgba(0,0,0,0.05); }
QListWidget#sidebar::item:selected { background: rgba(10,132,255,0.16); color: #1D1D1F; }
QFrame#editCard { background: #FFFFFF; border: 1px solid #DADADF; border-radius: 10px; }
QLabel#caption { color: #6E6E73; font-size: 11px; }
QFrame#card { background: #FFFFFF; border: 1px solid #E2E2E6; border-radius: 12px; }
QFrame#formBox { background: #FFFFFF; border: 1px solid #E2E2E6; border-radius: 10px; }
QLabel#help { color: #6E6E73; }
QPushButton[prominent="true"] { background: #0A84FF; color: white; border: none;
    border-radius: 6px; padding: 5px 12px; font-weight: 600; }
QPushButton[prominent="true"]:hover { background: #0077ED; }
QPushButton[prominent="true"]:disabled { background: #8EC2FF; }
QPushButton[added="true"] { background: #30B158; }
QToolButton[segment] { border: 1px solid #C9C9CE; background: #FFFFFF; padding: 3px 10px;
    color: #1D1D1F; }
QToolButton[segment]:checked { background: #0A84FF; color: white; border-color: #0A84FF; }
QToolButton[segment="first"] { border-top-left-radius: 6px; border-bottom-left-radius: 6px; }
QToolButton[segment="last"] { border-top-right-radius: 6px; border-bottom-right-radius: 6px; }
QToolButton[segment="only"] { border-radius: 6px; }
QToolButton[chip="true"] { border: 1px solid #C9C9CE; border-radius: 11px; padding: 3px 10px;
    background: #FFFFFF; color: #1D1D1F; }
QToolButton[chip="true"]:checked { background: #0A84FF; border-color: #0A84FF; color: white; }
QListWidget#widgetList { background: #FFFFFF; border: 1px solid #E2E2E6; border-radius: 10px;
    outline: 0; }
QListWidget#widgetList::item { border-radius: 7px; }
QListWidget#widgetList::item:selected { background: rgba(10,132,255,0.16); }
QScrollArea { background: transparent; border: none; }
QScrollArea > QWidget > QWidget { background: transparent; }
)");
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
    // A style sheet, not the palette: the window's style sheet would win over a palette.
    label->setStyleSheet(QStringLiteral("color: #6E6E73;"));
    if (caption) {
        QFont font = label->font();
        font.setPointSizeF(font.pointSizeF() * 0.85);
        label->setFont(font);
    }
}

void clearLater(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete item;
    }
}

QVBoxLayout* scrollingColumn(QWidget* section, const QMargins& margins, int spacing)
{
    auto* outer = new QVBoxLayout(section);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(section);
    scroll->setWidgetResizable(true);
    // Scrolls sideways too when the screen is narrower than the page can shrink.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    outer->addWidget(scroll);
    auto* page = new QWidget; // owned by the scroll area
    scroll->setWidget(page);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(margins);
    column->setSpacing(spacing);
    return column;
}

} // namespace StudioStyle
