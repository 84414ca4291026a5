/*
 * Fills the theme controls from the store and writes each change straight back to it. A control's
 * handler calls edit, which changes one field of the store's theme, notes the result in m_shown
 * and hands it to the store. The themeChanged signal then either rebuilds everything or, when the
 * theme matches what the controls already show, only repaints the live preview. Swatches skip edit
 * and set a whole theme. Arrow keys reach them through eventFilter and chooseSwatch.
 */
#include "AppearanceSection.h"

#include "AppStore.h"
#include "ColourButton.h"
#include "FormSection.h"
#include "NumberSlider.h"
#include "SegmentedPicker.h"
#include "Studio.h"
#include "StudioStyle.h"
#include "chrome/WidgetBackground.h"
#include "symbols/FontDesign.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {
QString s(const char* text) { return QString::fromUtf8(text); }

constexpr int swatchColumns = 5;

/// A small picture of a theme: its background with "12:30" in its font and accent.
class ThemePreview final : public QWidget {
public:
    ThemePreview(const Theme& theme, QSize size, QWidget* parent = nullptr)
        : QWidget(parent), m_theme(theme)
    {
        setFixedSize(size);
    }
    void setTheme(const Theme& theme)
    {
        m_theme = theme;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // A busy backdrop, so translucent materials show as such.
        QLinearGradient backdrop(0, 0, width(), height());
        backdrop.setColorAt(0, QColor(0x3A, 0x6E, 0xA5));
        backdrop.setColorAt(1, QColor(0xE0, 0x8E, 0x5A));
        p.fillRect(rect(), backdrop);
        const QRectF card = QRectF(rect()).adjusted(8, 8, -8, -8);
        // Scales the radius as if the theme's value were meant for a height of 130. A swatch
        // picture 64 high has a card of 48, so a radius of 20 becomes 20 * 48 / 130, about 7.4.
        // The cap at half the card's height keeps the two corners on a side from overlapping.
        const double radius = std::min(m_theme.cornerRadius * card.height() / 130.0,
                                       card.height() / 2);
        QPainterPath shape;
        shape.addRoundedRect(card, radius, radius);
        // The clip and the opacity belong to the background alone. After restore, the border and
        // the time are drawn at full strength, so a widget opacity of 0.3 does not fade them.
        p.save();
        p.setClipPath(shape);
        p.setOpacity(m_theme.opacity);
        WidgetBackground background;
        background.theme = m_theme;
        background.material = m_theme.material;
        background.tintHex = m_theme.tintHex;
        background.tintOpacity = m_theme.tintOpacity;
        const bool dark = m_theme.appearance == AppearanceMode::dark ||
                          m_theme.material == MaterialStyle::dark ||
                          m_theme.material == MaterialStyle::solid;
        background.paint(p, card, dark);
        p.restore();
        if (m_theme.border) {
            p.setPen(QPen(QColor(255, 255, 255, 90), 1));
            p.drawPath(shape);
        }
        const Rgb a = parseColour(m_theme.accentHex);
        p.setPen(dark || m_theme.material == MaterialStyle::gradient
                     ? QColor(Qt::white)
                     : QColor::fromRgbF(float(a.r), float(a.g), float(a.b)));
        p.setFont(FontDesign::font(m_theme.font, card.height() * 0.32, QFont::DemiBold));
        p.drawText(card, Qt::AlignCenter, s("12:30"));
    }

private:
    Theme m_theme;
};
} // namespace

AppearanceSection::AppearanceSection(Studio& studio, QWidget* parent)
    : QWidget(parent), m_studio(studio)
{
    setObjectName(s("section-appearance"));
    QVBoxLayout* column = StudioStyle::scrollingColumn(this, QMargins(28, 24, 28, 24), 14);
    auto* title = new QLabel(tr("Appearance"));
    title->setObjectName(s("title"));
    StudioStyle::heading(title, 22);
    column->addWidget(title);
    auto* host = new QWidget;
    m_controls = new QVBoxLayout(host);
    m_controls->setContentsMargins(0, 0, 0, 0);
    m_controls->setSpacing(14);
    column->addWidget(host);
    column->addStretch(1);
    // Choosing a theme replaces everything below, and so does a change from elsewhere (an
    // imported layout); this section's own edits keep their controls.
    connect(&studio.store().theme(), &ThemeStore::themeChanged, this, [this](const Theme& t) {
        // Name and material are compared apart from m_shown because edit has already updated
        // m_shown. Moving Padding from 12 to 13 leaves all three equal, and the slider in use
        // stays. Switching the background from glass to gradient leaves m_shownMaterial at glass,
        // so the section is rebuilt and gains the two gradient colours.
        if (t.name != m_shownName || t.material != m_shownMaterial || !(t == m_shown))
            rebuild();
        // ThemePreview has no Q_OBJECT macro, so it is looked up as a QWidget by name. The cast
        // holds as long as only a ThemePreview carries the name livePreview.
        if (auto* preview = findChild<QWidget*>(s("livePreview")))
            static_cast<ThemePreview*>(preview)->setTheme(t);
    });
    rebuild();
}

// Replaces all controls with new ones filled from the store's theme, and records that theme in the
// m_shown fields for the next themeChanged to be compared with. Each control gets its value before
// its signal is connected, so building them writes nothing back to the store.
void AppearanceSection::rebuild()
{
    // A swatch chosen from the keyboard is rebuilt under the focus: the new one takes it over.
    const QWidget* focus = QApplication::focusWidget();
    const bool swatchFocused =
        focus && focus->objectName() == s("themeSwatch") && isAncestorOf(focus);
    // A rebuild can run inside a signal of one of these controls, such as the Background box, so
    // the old ones must outlive this call.
    StudioStyle::clearLater(m_controls);
    ThemeStore& store = m_studio.store().theme();
    const Theme current = store.theme();
    m_shown = current;
    m_shownName = current.name;
    m_shownMaterial = current.material;
    // Each edit starts from the store's theme at that moment, not from `current`, so changes add
    // up: after setting opacity to 0.8, a padding edit keeps the 0.8. The handlers copy `edit`,
    // because they run after rebuild has returned.
    auto edit = [this, &store](const std::function<void(Theme&)>& change) {
        Theme t = store.theme();
        change(t);
        // Must come before setTheme: themeChanged may be handled while setTheme is still running,
        // and a stale m_shown would rebuild the control in use.
        m_shown = t; // what the controls show now
        store.setTheme(t);
    };

    auto* themes = new FormSection(tr("Themes"));
    auto* grid = new QWidget;
    auto* cells = new QGridLayout(grid);
    cells->setContentsMargins(0, 0, 0, 0);
    grid->setAccessibleName(tr("Themes"));
    int i = 0;
    QPushButton* tabStop = nullptr;
    for (const Theme& theme : builtInThemes()) {
        auto* swatch = new QPushButton;
        swatch->setObjectName(s("themeSwatch"));
        swatch->setCheckable(true);
        // Exclusive, so it reads as a radio button; the arrow keys are handled here.
        swatch->setAutoExclusive(true);
        swatch->setChecked(theme.name == current.name);
        swatch->setFocusPolicy(Qt::ClickFocus);
        swatch->installEventFilter(this);
        // The first swatch is the fallback for a theme whose name matches no built-in one; the
        // checked swatch replaces it when there is one.
        if (swatch->isChecked() || !tabStop)
            tabStop = swatch;
        swatch->setToolTip(theme.name);
        swatch->setAccessibleName(theme.name);
        auto* box = new QVBoxLayout(swatch);
        box->setContentsMargins(4, 4, 4, 4);
        box->setSpacing(2);
        box->addWidget(new ThemePreview(theme, QSize(112, 64)), 0, Qt::AlignHCenter);
        auto* name = new QLabel(theme.name);
        name->setAlignment(Qt::AlignCenter);
        box->addWidget(name);
        swatch->setMinimumSize(124, 96);
        // Holds a copy of the theme, since the loop's reference ends with the loop. m_shown is
        // left alone here, so going back from an edited theme to the built-in one of the same name
        // still rebuilds the controls.
        connect(swatch, &QPushButton::clicked, this, [&store, theme] { store.setTheme(theme); });
        cells->addWidget(swatch, i / swatchColumns, i % swatchColumns);
        ++i;
    }
    // Using tabStop as the context of the queued call drops the call if another rebuild deletes
    // the swatch first.
    if (tabStop) {
        tabStop->setFocusPolicy(Qt::StrongFocus);
        // Shown only once the layout gets round to it: the focus follows after.
        if (swatchFocused)
            QMetaObject::invokeMethod(
                tabStop, [tabStop] { tabStop->setFocus(Qt::OtherFocusReason); },
                Qt::QueuedConnection);
    }
    themes->addRow(grid);
    m_controls->addWidget(themes);

    auto* material = new FormSection(tr("Material"));
    auto* background = new QComboBox;
    background->setObjectName(s("material"));
    for (MaterialStyle m : {MaterialStyle::liquidGlass, MaterialStyle::glass, MaterialStyle::frosted,
                            MaterialStyle::dark, MaterialStyle::solid, MaterialStyle::gradient,
                            MaterialStyle::clear}) {
        // The enum value travels as item data, so the order of this list need not follow
        // MaterialStyle.
        background->addItem(materialStyleTitle(m), int(m));
        if (m == current.material)
            background->setCurrentIndex(background->count() - 1);
    }
    connect(background, &QComboBox::activated, this, [edit, background](int index) {
        edit([&](Theme& t) { t.material = MaterialStyle(background->itemData(index).toInt()); });
    });
    material->addRow(tr("Background"), background);
    // Adds one colour row bound to one Theme field. The member pointer says which string to write,
    // so a single handler serves the fill, gradient, tint and accent colours.
    auto colour = [&](FormSection* section, const QString& label, const char* name,
                      const QString& value, QString Theme::*field) {
        auto* button = new ColourButton;
        button->setObjectName(s(name));
        button->setColour(value);
        connect(button, &ColourButton::chosen, this,
                [edit, field](const QString& hex) { edit([&](Theme& t) { t.*field = hex; }); });
        section->addRow(label, button);
    };
    if (current.material == MaterialStyle::solid)
        colour(material, tr("Fill"), "solidHex", current.solidHex, &Theme::solidHex);
    if (current.material == MaterialStyle::gradient) {
        colour(material, tr("Gradient start"), "gradientA", current.gradientA, &Theme::gradientA);
        colour(material, tr("Gradient end"), "gradientB", current.gradientB, &Theme::gradientB);
    }
    colour(material, tr("Tint"), "tintHex", current.tintHex, &Theme::tintHex);
    auto slider = [&](FormSection* section, const QString& label, const char* name, double low,
                      double high, double step, double value, double Theme::*field,
                      NumberSlider::Format format) {
        auto* control = new NumberSlider(low, high, step, std::move(format));
        control->setObjectName(s(name));
        control->setValue(value);
        connect(control, &NumberSlider::edited, this,
                [edit, field](double v) { edit([&](Theme& t) { t.*field = v; }); });
        section->addRow(label, control);
    };
    // Rounds instead of cutting off: 0.29 * 100 is slightly under 29 in floating point and would
    // otherwise read 28%.
    const auto percent = [](double v) { return QStringLiteral("%1%").arg(std::lround(v * 100)); };
    slider(material, tr("Tint strength"), "tintOpacity", 0, 0.9, 0.05, current.tintOpacity,
           &Theme::tintOpacity, percent);
    auto* appearance =
        new SegmentedPicker({{tr("Match System"), {}}, {tr("Light"), {}}, {tr("Dark"), {}}});
    appearance->setObjectName(s("appearance"));
    appearance->setCurrentIndex(int(current.appearance));
    connect(appearance, &SegmentedPicker::activated, this, [edit](int index) {
        edit([&](Theme& t) { t.appearance = AppearanceMode(index); });
    });
    material->addRow(tr("Appearance"), appearance);
    m_controls->addWidget(material);

    auto* style = new FormSection(tr("Style"));
    colour(style, tr("Accent"), "accentHex", current.accentHex, &Theme::accentHex);
    auto* font = new SegmentedPicker({{tr("System"), {}}, {tr("Rounded"), {}}, {tr("Serif"), {}},
                                      {tr("Mono"), {}}});
    font->setObjectName(s("font"));
    // Each segment is lettered in the font it stands for. The index doubles as the FontStyle
    // value, as it does for AppearanceMode above, so the segments must keep the order of the enum.
    for (int f = 0; f < font->count(); ++f)
        font->segment(f)->setFont(FontDesign::apply(FontStyle(f), font->segment(f)->font()));
    font->setCurrentIndex(int(current.font));
    connect(font, &SegmentedPicker::activated, this,
            [edit](int index) { edit([&](Theme& t) { t.font = FontStyle(index); }); });
    style->addRow(tr("Font"), font);
    const auto points = [](double v) { return QStringLiteral("%1 pt").arg(std::lround(v)); };
    slider(style, tr("Corner Radius"), "cornerRadius", 0, 36, 1, current.cornerRadius,
           &Theme::cornerRadius, points);
    slider(style, tr("Padding"), "padding", 6, 24, 1, current.padding, &Theme::padding, points);
    slider(style, tr("Widget Opacity"), "opacity", 0.3, 1, 0.05, current.opacity, &Theme::opacity,
           percent);
    auto toggle = [&](const QString& label, const char* name, bool value, bool Theme::*field) {
        auto* box = new QCheckBox(label);
        box->setObjectName(s(name));
        box->setChecked(value);
        connect(box, &QCheckBox::toggled, this,
                [edit, field](bool on) { edit([&](Theme& t) { t.*field = on; }); });
        style->addRow(box);
    };
    toggle(tr("Shadow"), "shadow", current.shadow, &Theme::shadow);
    toggle(tr("Hairline Border"), "border", current.border, &Theme::border);
    m_controls->addWidget(style);

    auto* previewSection = new FormSection(tr("Preview"));
    auto* preview = new ThemePreview(current, QSize(260, 130));
    preview->setObjectName(s("livePreview"));
    previewSection->addRow(preview);
    m_controls->addWidget(previewSection);
}

// Takes the arrow keys before the button's own handling, which would move the focus by itself.
// They are consumed even when there is no swatch in that direction.
bool AppearanceSection::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched->objectName() == s("themeSwatch")) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // A right-to-left layout mirrors the grid, so Right then moves back in reading order.
        const int forward = layoutDirection() == Qt::RightToLeft ? -1 : 1;
        switch (key->key()) {
        case Qt::Key_Right:
            chooseSwatch(watched, forward);
            return true;
        case Qt::Key_Left:
            chooseSwatch(watched, -forward);
            return true;
        case Qt::Key_Down:
            chooseSwatch(watched, swatchColumns);
            return true;
        case Qt::Key_Up:
            chooseSwatch(watched, -swatchColumns);
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void AppearanceSection::chooseSwatch(QObject* from, int delta)
{
    auto* swatch = qobject_cast<QPushButton*>(from);
    if (!swatch || !swatch->parentWidget())
        return;
    const QList<QPushButton*> swatches = swatch->parentWidget()->findChildren<QPushButton*>(
        s("themeSwatch"), Qt::FindDirectChildrenOnly);
    // The list follows the order in which the swatches were added. Steps past either end do
    // nothing: Up from index 1 gives 1 - 5 = -4. Left from index 5 goes to 4, the end of the row
    // above. click() runs the same handler as the mouse.
    const qsizetype to = swatches.indexOf(swatch) + delta;
    if (to >= 0 && to < swatches.size())
        swatches[to]->click();
}
