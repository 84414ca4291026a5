// Configuration rows of the focus timer widget.
#include "KindFormRows.h"

#include "FormSection.h"
#include "WidgetConfigForm.h"

#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// Turns the UTF-8 literals used as configuration keys into strings.
QString s(const char* text)
{
    return QString::fromUtf8(text);
}
} // namespace

void buildTimerRows(WidgetConfigForm& form, QVBoxLayout* column)
{
    const QString title = form.sectionTitle();
    FormSection* sec = form.section(column, title);
    form.field(sec, WidgetConfigForm::tr("Label"), s("title"), WidgetConfigForm::tr("Focus"));
    // `FocusTimer::minutes` accepts up to 1440, so the stored length can lie above this stepper's
    // 240.
    form.stepper(sec, s("minutes"), 1, 240, WidgetConfigForm::tr("Length: "),
                 WidgetConfigForm::tr(" min"));
}
