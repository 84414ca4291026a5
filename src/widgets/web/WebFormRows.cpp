// Configuration rows of the web widget.
#include "KindFormRows.h"

#include "FormSection.h"
#include "NumberSlider.h"
#include "WidgetConfigForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
QString s(const char* text)
{
    return QString::fromUtf8(text);
}
} // namespace

void buildWebRows(WidgetConfigForm& form, QVBoxLayout* column)
{
    FormSection* sec = form.section(
        column, s("Web Widget"),
        WidgetConfigForm::tr("Turns any site or web app into a widget, including ones with no "
                             "desktop widget. Logins are remembered. Use Mobile layout for "
                             "compact pages and Custom CSS to hide everything except what "
                             "you want."));
    form.field(sec, WidgetConfigForm::tr("URL"), s("url"));
    // Rounding matters in the label: 1.15 * 100 is slightly below 115 in floating point, and
    // cutting it off would show 114. The last percent sign is literal text.
    NumberSlider* zoom = form.slider(sec, {}, s("zoom"), 0.4, 1.5, 0.05, [](double v) {
        return QStringLiteral("Zoom %1%").arg(qRound64(v * 100));
    });
    zoom->setMinimumWidth(200);
    FormSection::nameRow(zoom, WidgetConfigForm::tr("Zoom")); // its words are in its value
    form.toggle(sec, WidgetConfigForm::tr("Mobile layout (pretend to be an iPhone)"), s("mobile"));
    // Values and labels pair up by position, 0 with "Off" up to 60 with "Every hour", so a new
    // entry has to go into both lists at the same place.
    form.picker(sec, WidgetConfigForm::tr("Auto-refresh"), s("refresh"),
                {ConfigValue(0), ConfigValue(1), ConfigValue(5), ConfigValue(15), ConfigValue(60)},
                {WidgetConfigForm::tr("Off"), WidgetConfigForm::tr("Every minute"),
                 WidgetConfigForm::tr("Every 5 minutes"), WidgetConfigForm::tr("Every 15 minutes"),
                 WidgetConfigForm::tr("Every hour")});
    auto* css =
        form.multiline(sec, WidgetConfigForm::tr("Custom CSS"), s("css"), 2, 6, true,
                       WidgetConfigForm::tr("e.g. header, nav { display:none !important }"));
    // Each edit writes the whole text. With the form as context object, the connection ends when
    // the form is destroyed.
    QObject::connect(css, &QPlainTextEdit::textChanged, &form,
                     [&form, css] { form.write(s("css"), ConfigValue(css->toPlainText())); });
    form.addRefresher([&form, css] {
        const QString value = form.readText(s("css"));
        // Setting the text resets the cursor and the undo history, so it is done only when the
        // stored value differs from the box.
        if (css->toPlainText() != value) {
            // Without the blocker, textChanged would write the value just read straight back to
            // the form.
            const QSignalBlocker block(css);
            css->setPlainText(value);
        }
    });
}
