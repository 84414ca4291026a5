// Configuration rows of the notes widget.
#include "KindFormRows.h"

#include "FormSection.h"
#include "NumberSlider.h"
#include "WidgetConfigForm.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace {
QString s(const char* text)
{
    return QString::fromUtf8(text);
}
} // namespace

void buildNotesRows(WidgetConfigForm& form, QVBoxLayout* column)
{
    const QString title = form.sectionTitle();
    FormSection* sec = form.section(column, title);
    form.field(sec, WidgetConfigForm::tr("Title"), s("title"));
    // The slider offers 10 to 30, narrower than the 8 to 72 that NotesWidget::editorPixels accepts
    // from the same key, so a stored size can lie outside it.
    form.slider(sec, WidgetConfigForm::tr("Text Size"), s("fontSize"), 10, 30, 1);
}
