// Configuration rows of the photo frame widget.
#include "KindFormRows.h"

#include "FolderField.h"
#include "FormSection.h"
#include "WidgetConfigForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QVBoxLayout>

namespace {
QString s(const char* text)
{
    return QString::fromUtf8(text);
}
} // namespace

void buildPhotoRows(WidgetConfigForm& form, QVBoxLayout* column)
{
    FormSection* sec = form.section(column, s("Photo Frame"));
    // Labels go through tr for translation, but keys go through s unchanged, as a translated key
    // would name another entry.
    form.folder(sec, WidgetConfigForm::tr("Folder"), s("folder"), true);
    // Values are seconds and belong to the labels by position, 300 to "5 minutes", so both lists
    // need the same length and order.
    form.picker(
        sec, WidgetConfigForm::tr("Change every"), s("interval"),
        {ConfigValue(10), ConfigValue(60), ConfigValue(300), ConfigValue(1800), ConfigValue(3600)},
        {WidgetConfigForm::tr("10 seconds"), WidgetConfigForm::tr("1 minute"),
         WidgetConfigForm::tr("5 minutes"), WidgetConfigForm::tr("30 minutes"),
         WidgetConfigForm::tr("1 hour")});
    form.toggle(sec, WidgetConfigForm::tr("Shuffle"), s("shuffle"));
    form.toggle(sec, WidgetConfigForm::tr("Fit whole photo (no cropping)"), s("fit"));
}
