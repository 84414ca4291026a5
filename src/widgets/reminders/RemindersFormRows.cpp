// Configuration rows of the reminders widget.
#include "KindFormRows.h"

#include "FormSection.h"
#include "RemindersService.h"
#include "WidgetConfigForm.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QString s(const char* text)
{
    return QString::fromUtf8(text);
}
} // namespace

void buildRemindersRows(WidgetConfigForm& form, QVBoxLayout* column)
{
    const QString title = form.sectionTitle();
    FormSection* sec = form.section(column, title);
    form.field(sec, WidgetConfigForm::tr("Title"), s("title"), WidgetConfigForm::tr("Reminders"));
    auto* allow = new QPushButton(WidgetConfigForm::tr("Allow Reminders Access"));
    allow->setObjectName(s("allowAccess"));
    sec->addRow(allow);
    // The form is the connection's context, so the connection ends when the form is destroyed and
    // the captured reference is not used after that.
    QObject::connect(allow, &QPushButton::clicked, &form, [&form] {
        const QString root =
            WidgetConfigForm::chooseFolder(&form, WidgetConfigForm::tr("Choose Your Task Folder"));
        // An empty path means no folder was chosen, so the service keeps the access it had and
        // nothing is requested.
        if (!root.isEmpty())
            RemindersService::shared().requestAccess(root);
    });
}
