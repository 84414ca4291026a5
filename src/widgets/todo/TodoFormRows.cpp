// Configuration rows of the to-do widget.
#include "KindFormRows.h"

#include "FormSection.h"
#include "WidgetConfigForm.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace {
QString s(const char* text)
{
    return QString::fromUtf8(text);
}
} // namespace

void buildTodoRows(WidgetConfigForm& form, QVBoxLayout* column)
{
    const QString title = form.sectionTitle();
    form.field(form.section(column, title), WidgetConfigForm::tr("Title"), s("title"),
               WidgetConfigForm::tr("To-Do"));
}
