// Configuration rows of the label widget.
#include "KindFormRows.h"

#include "ColourButton.h"
#include "FormSection.h"
#include "NumberSlider.h"
#include "SegmentedPicker.h"
#include "WidgetConfigForm.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace {
// Used for keys, stored values, symbol names and section titles, which bypass translation; the
// control labels go through tr() instead.
QString s(const char* text)
{
    return QString::fromUtf8(text);
}
} // namespace

void buildLabelRows(WidgetConfigForm& form, QVBoxLayout* column)
{
    FormSection* sec = form.section(column, s("Text"));
    form.field(sec, WidgetConfigForm::tr("Text"), s("text"));
    // The slider offers 10 to 160 while LabelWidget::labelFont accepts 6 to 400, so a configured
    // 300 is still honoured when drawing.
    form.slider(sec, WidgetConfigForm::tr("Size"), s("size"), 10, 160, 1);
    // Values and labels pair up by position, and the values must match the strings
    // LabelStyle::weight compares with; a misspelt one would draw as bold.
    form.segmented(sec, WidgetConfigForm::tr("Weight"), s("weight"),
                   {s("light"), s("regular"), s("bold"), s("black")},
                   {WidgetConfigForm::tr("Light"), WidgetConfigForm::tr("Regular"),
                    WidgetConfigForm::tr("Bold"), WidgetConfigForm::tr("Black")});
    form.segmented(sec, WidgetConfigForm::tr("Alignment"), s("align"),
                   {s("left"), s("center"), s("right")},
                   {WidgetConfigForm::tr("Left"), WidgetConfigForm::tr("Center"),
                    WidgetConfigForm::tr("Right")},
                   {s("text.alignleft"), s("text.aligncenter"), s("text.alignright")});
    form.colour(sec, WidgetConfigForm::tr("Color"), s("colorHex"), s("#FFFFFF"), true);
}
