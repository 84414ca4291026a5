// Configuration rows of the clock widget.
#include "KindFormRows.h"

#include "ConfigEdits.h"
#include "FormSection.h"
#include "SegmentedPicker.h"
#include "WidgetConfigForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTimeZone>
#include <QVBoxLayout>

namespace {
QString s(const char* text)
{
    return QString::fromUtf8(text);
}
} // namespace

void buildClockRows(WidgetConfigForm& form, QVBoxLayout* column)
{
    const QString title = form.sectionTitle();
    FormSection* sec = form.section(column, s("Clock"));
    // Values and labels pair up by position. The values are the names ClockView::faceOf() knows;
    // it takes any other name for the digital face.
    form.segmented(sec, WidgetConfigForm::tr("Style"), s("style"),
                   {s("digital"), s("flip"), s("analog"), s("stacked")},
                   {WidgetConfigForm::tr("Digital"), WidgetConfigForm::tr("Flip"),
                    WidgetConfigForm::tr("Analog"), WidgetConfigForm::tr("Stacked")});
    form.toggle(sec, WidgetConfigForm::tr("24-hour time"), s("use24h"));
    form.toggle(sec, WidgetConfigForm::tr("Show seconds"), s("seconds"));
    form.toggle(sec, WidgetConfigForm::tr("Show date"), s("showDate"));
    // The empty first value means the system's zone to ClockFormat::zone(). Both lists grow in
    // step, so that each label keeps its zone.
    QList<ConfigValue> zones{ConfigValue(QString())};
    QStringList labels{WidgetConfigForm::tr("Local")};
    for (const QByteArray& id : QTimeZone::availableTimeZoneIds()) {
        // Time zone identifiers are plain ASCII, so Latin-1 loses nothing.
        const QString name = QString::fromLatin1(id);
        zones.append(ConfigValue(name));
        labels.append(ConfigEdits::timeZoneTitle(name));
    }
    form.picker(sec, WidgetConfigForm::tr("Time zone"), s("timezone"), zones, labels);
    // Stored as "title", which ClockView reads as the city; it is painted on every face but the
    // analog one.
    form.field(sec, WidgetConfigForm::tr("City label"), s("title"),
               WidgetConfigForm::tr("Optional, e.g. Tokyo"));
}
