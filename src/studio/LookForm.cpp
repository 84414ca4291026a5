/*
 * Lets one widget override parts of the theme's appearance, with rows for background, tint,
 * gradient and picture. build() makes the rows and registers a refresher for each, which reads the
 * current configuration into its control; the user's edits go the other way through write(), where
 * no value stands for "not set here". Some rows exist only in certain states, and structure() sums
 * up those states in a short string. The conditions in structure() and build() have to stay in
 * step.
 */
#include "LookForm.h"

#include "ColourButton.h"
#include "ConfigSchema.h"
#include "FormSection.h"
#include "NumberSlider.h"
#include "ThemeStore.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
QString s(const char* text)
{
    return QString::fromUtf8(text);
}
} // namespace

LookForm::LookForm(WidgetModelPtr model, ThemeStore& theme, QWidget* parent)
    : BoundForm(std::move(model), parent), m_theme(theme)
{
    setObjectName(s("LookForm"));
    // The theme supplies the material and gradient colours wherever the widget has none of its
    // own, so a theme change is handled like a change to the model.
    connect(&m_theme, &ThemeStore::themeChanged, this, &LookForm::modelChanged);
    // Called here and not left to the base constructor: during that one, virtual calls do not yet
    // reach this class, and m_theme is not yet bound.
    rebuild();
}

bool LookForm::effectiveGradient() const
{
    // The widget's own material wins whenever its name yields a style. With none, a gradient theme
    // gives true; with a different style of its own, the result is false even under a gradient
    // theme.
    const auto own =
        materialStyleFromName(ConfigSchema::text(model().kind(), config(), s("material")));
    return own.value_or(m_theme.theme().material) == MaterialStyle::gradient;
}

QString LookForm::structure() const
{
    // Three digits, for tint, gradient and picture. A tinted widget showing a gradient without a
    // picture gives "110". Only presence counts, so changing one tint colour to another leaves the
    // string as it was. A new optional row in build() needs its condition added here.
    const WidgetKind kind = model().kind();
    return QStringLiteral("%1%2%3")
        .arg(ConfigSchema::text(kind, config(), s("tintHex")).isEmpty() ? 0 : 1)
        .arg(effectiveGradient() ? 1 : 0)
        .arg(ConfigSchema::text(kind, config(), s("bgImage")).isEmpty() ? 0 : 1);
}

void LookForm::build(QVBoxLayout* column)
{
    const WidgetKind kind = model().kind();
    // Captured by value because the refreshers below keep copies of this lambda after build() has
    // returned. It asks for the configuration on each call, so they see current values.
    const auto text = [this, kind](const char* key) {
        return ConfigSchema::text(kind, config(), s(key));
    };
    auto* sec = new FormSection(tr("Look"));
    column->addWidget(sec);

    auto* background = new QComboBox;
    tagControl(background, s("material"));
    background->addItem(tr("Use Theme"));
    for (MaterialStyle style : allMaterialStyles())
        background->addItem(materialStyleTitle(style));
    sec->addRow(tr("Background"), background);
    // Entry 0 is "Use Theme" and writes no value; the styles follow, shifted by one, so entry 2
    // writes the name of allMaterialStyles()[1].
    connect(background, &QComboBox::activated, this, [this](int index) {
        if (index <= 0)
            write(s("material"), std::nullopt);
        else
            write(s("material"),
                  ConfigValue(materialStyleName(allMaterialStyles()[size_t(index - 1)])));
    });
    addRefresher([background, text] {
        const auto style = materialStyleFromName(text("material"));
        const QSignalBlocker block(background);
        // The reverse of the handler above. It relies on each style's enum value being its
        // position in allMaterialStyles(); if the two orders differed, the box would show another
        // style than the one stored.
        background->setCurrentIndex(style ? int(*style) + 1 : 0);
    });

    // Tint, with its reset.
    auto* tintRow = new QWidget;
    auto* tintLayout = new QHBoxLayout(tintRow);
    tintLayout->setContentsMargins(0, 0, 0, 0);
    auto* tint = new ColourButton;
    tagControl(tint, s("tintHex"));
    tintLayout->addWidget(tint);
    // Decided once per build: it governs both the Reset button and the Tint Strength row, and
    // matches the first digit of structure().
    const bool tinted = !text("tintHex").isEmpty();
    if (tinted) {
        auto* reset = new QPushButton(tr("Reset"));
        reset->setObjectName(s("tintReset"));
        tintLayout->addWidget(reset);
        connect(reset, &QPushButton::clicked, this, [this] { write(s("tintHex"), std::nullopt); });
    }
    tintLayout->addStretch(1);
    sec->addRow(tr("Tint"), tintRow);
    connect(tint, &ColourButton::chosen, this,
            [this](const QString& hex) { write(s("tintHex"), ConfigValue(hex)); });
    addRefresher([tint, text] {
        const QString hex = text("tintHex");
        // Black is only what the button shows while no tint is set; nothing is written until the
        // user picks a colour.
        tint->setColour(hex.isEmpty() ? s("#000000") : hex);
    });
    // The key is kept as a bare pointer and used long after build() has ended, so callers must
    // pass string literals.
    const auto slider = [this, sec, kind](const QString& label, const char* key, double lo,
                                          double hi, double step) {
        auto* control = new NumberSlider(lo, hi, step);
        tagControl(control, s(key));
        sec->addRow(label, control);
        connect(control, &NumberSlider::edited, this,
                [this, key](double v) { write(s(key), ConfigValue(v)); });
        addRefresher([this, control, kind, key] {
            control->setValue(ConfigSchema::number(kind, config(), s(key)));
        });
    };
    if (tinted)
        slider(tr("Tint Strength"), "tintOpacity", 0, 1, 0.01);

    // Tests the style in effect, not just the widget's own, so these rows also appear when the
    // gradient comes from the theme.
    if (effectiveGradient()) {
        const auto gradient = [this, sec, text](const QString& label, const char* key, bool first) {
            auto* button = new ColourButton;
            tagControl(button, s(key));
            sec->addRow(label, button);
            connect(button, &ColourButton::chosen, this,
                    [this, key](const QString& hex) { write(s(key), ConfigValue(hex)); });
            addRefresher([this, button, text, key, first] {
                const QString own = text(key);
                const Theme& theme = m_theme.theme();
                // Without a colour of its own the widget shows the theme's matching end of the
                // gradient, and the theme is read afresh each time this runs.
                button->setColour(own.isEmpty() ? (first ? theme.gradientA : theme.gradientB)
                                                : own);
            });
        };
        gradient(tr("Gradient start"), "gradA", true);
        gradient(tr("Gradient end"), "gradB", false);
    }

    // The background picture.
    auto* imageRow = new QWidget;
    auto* imageLayout = new QHBoxLayout(imageRow);
    imageLayout->setContentsMargins(0, 0, 0, 0);
    auto* imageName = new QLabel;
    imageName->setObjectName(s("imageName"));
    // The label's text no longer counts towards the row's width, so a long file name cannot widen
    // the form. The stretch factor then gives it whatever room the buttons leave.
    imageName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    imageLayout->addWidget(imageName, 1);
    auto* choose = new QPushButton(tr("Choose…"));
    choose->setObjectName(s("chooseImage"));
    imageLayout->addWidget(choose);
    tagControl(imageRow, s("bgImage"));
    connect(choose, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(
            this, tr("Choose a Picture"), {},
            tr("Images (*.png *.jpg *.jpeg *.gif *.bmp *.webp *.tif *.tiff *.heic)"));
        // Cancelling the dialog gives an empty path, which must not replace the present picture.
        if (!path.isEmpty())
            write(s("bgImage"), ConfigValue(path));
    });
    const bool hasImage = !text("bgImage").isEmpty();
    if (hasImage) {
        auto* remove = new QPushButton(tr("Remove"));
        remove->setObjectName(s("removeImage"));
        imageLayout->addWidget(remove);
        connect(remove, &QPushButton::clicked, this, [this] { write(s("bgImage"), std::nullopt); });
    }
    sec->addRow(tr("Image"), imageRow);
    addRefresher([imageName, text] {
        const QString path = text("bgImage");
        // Only the last part of the path is shown, "sea.png" for "/home/me/sea.png"; the tooltip
        // has the whole path.
        imageName->setText(path.isEmpty() ? tr("None") : QFileInfo(path).fileName());
        imageName->setToolTip(path);
    });
    // Blur and darkening need a picture to act on, so the rows depend on the third digit of
    // structure().
    if (hasImage) {
        slider(tr("Blur"), "bgBlur", 0, 30, 1);
        slider(tr("Darken"), "bgDim", 0, 0.8, 0.01);
    }
}
