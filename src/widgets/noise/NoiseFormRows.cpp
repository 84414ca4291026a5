// Configuration rows of the ambient sound widget.
#include "KindFormRows.h"

#include "FormSection.h"
#include "WidgetConfigForm.h"

#include <QVBoxLayout>

// Adds no control and no refresher, so nothing here reads or writes a setting: the section holds
// its explanation and one note, under the form's own title.
void buildNoiseRows(WidgetConfigForm& form, QVBoxLayout* column)
{
    const QString title = form.sectionTitle();
    form.section(
            column, title,
            WidgetConfigForm::tr(
                "Sound is generated on the fly and uses no audio files. The audio engine fully "
                "stops when paused."))
        ->addNote(WidgetConfigForm::tr("No extra settings."));
}
