/*
 * Puts the calculator engine on screen and feeds it keys from the keyboard, the mouse and
 * accessible buttons, all ending in press, which repaints when the engine's state changed.
 * Keyboard input comes through the model's key handler or the widget's own key events, and typeKey
 * serves both. Key positions are computed from the widget's size on demand, so painting, hit
 * testing and accessibility share keyRect. When the keys would get too low, only the display is
 * drawn and typing goes on working.
 */
#include "CalculatorWidget.h"

#include "KeyboardDemand.h"
#include "textkinds/ContentLook.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {
constexpr double displayFull = 30;
constexpr double displayLeast = 0.4;
constexpr double keyLabel = 15;
constexpr double keyRadius = 9;

enum class KeyLook { operation, function, digit };

KeyLook lookOf(const QString& key)
{
    if (CalculatorEngine::isOperator(key) || key == QLatin1String("="))
        return KeyLook::operation;
    if (key == QLatin1String("C") || key == QStringLiteral("\u00B1") || key == QLatin1String("%"))
        return KeyLook::function;
    return KeyLook::digit;
}
} // namespace

CalculatorWidget::CalculatorWidget(WidgetModelPtr model, QWidget* parent)
    : QWidget(parent), DescribedView(this), m_model(std::move(model))
{
    KeyboardDemand::declare(this, true);
    setFocusPolicy(Qt::ClickFocus);
    // The panel offers every key to the model first, so keys work wherever its focus sits.
    m_model->installKeyHandler(this, [this](QEvent* event) {
        return event->type() == QEvent::KeyPress && typeKey(static_cast<QKeyEvent*>(event));
    });
}

CalculatorWidget::~CalculatorWidget()
{
    // The handler captures this, and the model is shared and may live longer, so the handler must
    // go with the widget.
    m_model->removeKeyHandler(this);
}

// Maps by key code first, then by the typed character, and yields one of the engine's key texts or
// nothing. Shift is let through, because many layouts need it for +, * or %.
std::optional<QString> CalculatorWidget::keyFor(int key, const QString& text,
                                                Qt::KeyboardModifiers modifiers)
{
    // Shortcuts with Ctrl, Alt or Meta belong to someone else.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return std::nullopt;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Equal:
        return QStringLiteral("=");
    case Qt::Key_Backspace:
        return QStringLiteral("\u232B");
    case Qt::Key_Escape:
    case Qt::Key_Delete:
    case Qt::Key_Clear:
        return QStringLiteral("C");
    default:
        break;
    }
    if (text.size() != 1)
        return std::nullopt;
    const QChar c = text.at(0);
    // A plain range rather than isDigit, which also accepts digits of other scripts that the
    // engine has no key for.
    if (c >= u'0' && c <= u'9')
        return QString(c);
    switch (c.unicode()) {
    case '.':
    // A comma counts as the point, for keyboards with a decimal comma.
    case ',':
        return QStringLiteral(".");
    case '+':
        return QStringLiteral("+");
    case '-':
    case 0x2212:
        return QStringLiteral("\u2212");
    case '*':
    case 'x':
    case 'X':
    case 0x00D7:
        return QStringLiteral("\u00D7");
    case '/':
    case 0x00F7:
        return QStringLiteral("\u00F7");
    case '%':
        return QStringLiteral("%");
    case '=':
        return QStringLiteral("=");
    case 'c':
    case 'C':
        return QStringLiteral("C");
    default:
        return std::nullopt;
    }
}

// False means the key was not used: the model's handler reports it so, and keyPressEvent passes it
// to the base class. With 12 on the display, a first Escape clears and a second is passed on.
bool CalculatorWidget::typeKey(QKeyEvent* event)
{
    const auto key = keyFor(event->key(), event->text(), event->modifiers());
    if (!key)
        return false;
    // Escape on a calculator with nothing to clear is left to the panel: it hands the
    // keyboard back.
    if (event->key() == Qt::Key_Escape && m_engine.isClear())
        return false;
    press(*key);
    return true;
}

void CalculatorWidget::press(const QString& key)
{
    const CalculatorEngine before = m_engine;
    m_engine.press(key);
    // The whole state is compared, since the tint of the pending operator depends on op and fresh
    // and not on the display text. A seventeenth digit changes nothing and costs no repaint.
    if (!(m_engine == before))
        update();
}

void CalculatorWidget::keyPressEvent(QKeyEvent* event)
{
    if (!typeKey(event))
        QWidget::keyPressEvent(event);
}

AccessibleNode CalculatorWidget::describe() const
{
    AccessibleNode node;
    node.role = QAccessible::Grouping;
    node.name = m_engine.display;
    node.value = m_engine.display;
    node.children.append(AccessibleNode::text(m_engine.display, displayRect()));
    auto* self = const_cast<CalculatorWidget*>(this);
    for (const QStringList& row : CalculatorEngine::rows())
        for (const QString& key : row)
            node.children.append(
                AccessibleNode::button(key, [self, key] { self->press(key); }, keyRect(key)));
    return node;
}

// Measured at the full font size, not the shrunken one, so the keys stay put while a long number
// makes the digits smaller.
double CalculatorWidget::displayHeight() const
{
    return std::ceil(QFontMetricsF(ContentLook::rounded(this, displayFull, QFont::Light)).height());
}

bool CalculatorWidget::isCompact() const
{
    // Five rows of keys share the height with the four gaps between them. keyRect divides the
    // height the same way, and the two must stay in step.
    const double keyH = (height() - displayHeight() - displayGap - 4 * keyGap) / 5;
    return keyH < leastKeyHeight;
}

QRectF CalculatorWidget::displayRect() const
{
    // Too small for the keys: the display alone, in the middle; the keyboard still works.
    if (isCompact())
        return QRectF(0, (height() - displayHeight()) / 2, width(), displayHeight());
    return QRectF(0, 0, width(), displayHeight());
}

double CalculatorWidget::displayPixels() const
{
    const QFont full = ContentLook::rounded(this, displayFull, QFont::Light);
    const double needed = QFontMetricsF(full).horizontalAdvance(m_engine.display);
    const double room = std::max(1.0, displayRect().width() - 4);
    if (needed <= room)
        return displayFull;
    // Shrinks by the ratio of room to need: a text 400 wide with room for 200 gets 15. One 600
    // wide would get 10 and is lifted to the least size, 12.
    return std::max(displayFull * displayLeast, std::floor(displayFull * room / needed));
}

// Finds the key by its place in the engine's rows: 7 is in row 1, column 0, so it sits at the left
// edge, one key and one gap below the top row. The result is empty in the compact layout and for
// an unknown key.
QRectF CalculatorWidget::keyRect(const QString& key) const
{
    if (isCompact())
        return {};
    const auto& rows = CalculatorEngine::rows();
    const double top = displayHeight() + displayGap;
    const double keyW = (width() - 3 * keyGap) / 4;
    const double keyH = (height() - top - 4 * keyGap) / 5;
    for (int r = 0; r < rows.size(); ++r) {
        const int c = int(rows.at(r).indexOf(key));
        if (c >= 0)
            return QRectF(c * (keyW + keyGap), top + r * (keyH + keyGap), keyW, keyH);
    }
    return {};
}

// Empty for a point in a gap between keys and, as keyRect is then empty for each key, for any
// point in the compact layout.
QString CalculatorWidget::keyAt(QPointF point) const
{
    for (const QStringList& row : CalculatorEngine::rows()) {
        for (const QString& key : row) {
            if (keyRect(key).contains(point))
                return key;
        }
    }
    return {};
}

void CalculatorWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor primary = ContentLook::primary(this);
    const QColor accent = ContentLook::accent(this);

    QFont display = ContentLook::rounded(this, displayPixels(), QFont::Light);
    painter.setFont(display);
    painter.setPen(primary);
    painter.drawText(displayRect().adjusted(0, 0, -2, 0),
                     Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, m_engine.display);

    const QFont label = ContentLook::rounded(this, keyLabel, QFont::Medium);
    // The operator signs are small beside digits in most faces: drawn a size up.
    const QFont sign = ContentLook::rounded(this, keyLabel * 1.35, QFont::Medium);
    if (isCompact())
        return;
    for (const QStringList& row : CalculatorEngine::rows()) {
        for (const QString& key : row) {
            const QRectF r = keyRect(key);
            QColor fill;
            QColor text = primary;
            switch (lookOf(key)) {
            case KeyLook::operation:
                fill = accent;
                // The pending operator, until the next number starts.
                if (m_engine.fresh && m_engine.op == key)
                    fill.setAlphaF(fill.alphaF() * 0.7f);
                text = ContentLook::onAccent(accent);
                break;
            case KeyLook::function:
                fill = ContentLook::faint(this, 0.16);
                break;
            case KeyLook::digit:
                fill = ContentLook::faint(this, 0.08);
                break;
            }
            QPainterPath shape;
            // Capped at half the shorter side: a key 12 high gets 6 instead of 9.
            const double radius = std::min(keyRadius, std::min(r.width(), r.height()) / 2);
            shape.addRoundedRect(r, radius, radius);
            painter.fillPath(shape, fill);
            if (key == m_pressed)
                painter.fillPath(shape, ContentLook::faint(this, 0.18));
            painter.setPen(text);
            painter.setFont(lookOf(key) == KeyLook::operation ? sign : label);
            painter.drawText(r, Qt::AlignCenter, key);
        }
    }
}

void CalculatorWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // The press only marks the key; it is typed on release.
    m_pressed = keyAt(event->position());
    if (!m_pressed.isEmpty())
        update(keyRect(m_pressed).toAlignedRect());
    QWidget::mousePressEvent(event); // the focus goes here for typing
    // The base handler leaves the event ignored, which would send it on to the parent.
    event->accept();
}

void CalculatorWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // A release of any button ends the press and removes the mark. The key is typed only when the
    // left button comes up over the same key, so dragging off it cancels.
    const QString pressed = std::exchange(m_pressed, QString());
    if (pressed.isEmpty())
        return;
    update(keyRect(pressed).toAlignedRect());
    if (event->button() == Qt::LeftButton && keyAt(event->position()) == pressed)
        press(pressed);
}
