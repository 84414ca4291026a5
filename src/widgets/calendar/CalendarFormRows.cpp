// Configuration rows of the calendar widget.
#include "KindFormRows.h"

#include "FormSection.h"
#include "WidgetConfigForm.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace {
QString s(const char* text)
{
    return QString::fromUtf8(text);
}
} // namespace

void buildCalendarRows(WidgetConfigForm& form, QVBoxLayout* column)
{
    const QString title = form.sectionTitle();
    // The key is the one CalendarView::firstWeekday() reads, so the two must change together. The
    // section bears the form's own title because this widget has just this row.
    form.toggle(form.section(column, title), WidgetConfigForm::tr("Week starts on Monday"),
                s("mondayFirst"));
}
