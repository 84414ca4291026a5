// Configuration rows of the now playing widget.
#include "KindFormRows.h"

#include "FormSection.h"
#include "WidgetConfigForm.h"

#include <QVBoxLayout>

// This kind has nothing to set, so its one section, titled by the form, holds only an explanation
// and a note and names no configuration key.
void buildNowPlayingRows(WidgetConfigForm& form, QVBoxLayout* column)
{
    const QString title = form.sectionTitle();
    form.section(column, title,
                 WidgetConfigForm::tr(
                     "Works with Spotify and any other player on the desktop's media bus. Updates "
                     "instantly when the track changes, with no polling."))
        ->addNote(WidgetConfigForm::tr("No extra settings."));
}
