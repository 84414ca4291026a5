// Configuration rows of the weather widget.
#include "KindFormRows.h"

#include "FormSection.h"
#include "WidgetConfigForm.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
QString s(const char* text)
{
    return QString::fromUtf8(text);
}
} // namespace

// The title comes from the form, while the subtitle and labels are translated here.
void buildWeatherRows(WidgetConfigForm& form, QVBoxLayout* column)
{
    const QString title = form.sectionTitle();
    FormSection* sec =
        form.section(column, title,
                     WidgetConfigForm::tr("Weather data from Open-Meteo. No account or location "
                                          "access needed."));
    // WeatherView reads its settings under the keys "city" and "fahrenheit", so both have to be
    // spelled the same there.
    form.field(sec, WidgetConfigForm::tr("City"), s("city"));
    form.toggle(sec, WidgetConfigForm::tr("Fahrenheit"), s("fahrenheit"));
}
