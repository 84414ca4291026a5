// Configuration rows of the agenda widget.
#include "KindFormRows.h"

#include "CalendarService.h"
#include "FormSection.h"
#include "WidgetConfigForm.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
QString s(const char* text)
{
    return QString::fromUtf8(text);
}
} // namespace

// A free function has no `tr` of its own, so the texts are looked up in the form's translation
// context. "title" and "days" are the keys the rows are tied to.
void buildAgendaRows(WidgetConfigForm& form, QVBoxLayout* column)
{
    const QString title = form.sectionTitle();
    FormSection* sec = form.section(column, title);
    form.field(sec, WidgetConfigForm::tr("Title"), s("title"), WidgetConfigForm::tr("Up Next"));
    form.stepper(sec, s("days"), 1, 30, WidgetConfigForm::tr("Show next "),
                 WidgetConfigForm::tr(" days"));
    auto* allow = new QPushButton(WidgetConfigForm::tr("Allow Calendar Access"));
    allow->setObjectName(s("allowAccess"));
    sec->addRow(allow);
    // The form is the connection's context, so the captured reference is not used after the form
    // is gone.
    QObject::connect(allow, &QPushButton::clicked, &form, [&form] {
        const QString root = WidgetConfigForm::chooseFolder(
            &form, WidgetConfigForm::tr("Choose Your Calendar Folder"));
        // An empty path means no folder was chosen, and no access is requested.
        if (!root.isEmpty())
            CalendarService::shared().requestAccess(root);
    });
}
