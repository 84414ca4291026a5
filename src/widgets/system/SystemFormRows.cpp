// Configuration rows of the system statistics, network and GPU widgets.
#include "KindFormRows.h"

#include "FormSection.h"
#include "SegmentedPicker.h"
#include "WidgetConfigForm.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace {
// For setting keys and stored values, which must stay the same in every language; visible labels
// go through tr instead.
QString s(const char* text)
{
    return QString::fromUtf8(text);
}
} // namespace

void buildSystemStatsRows(WidgetConfigForm& form, QVBoxLayout* column)
{
    const QString title = form.sectionTitle();
    // Stored words and labels pair up by position, so both lists must keep the same order and
    // length. StatsLayout::style compares against these words.
    form.segmented(form.section(column, title), WidgetConfigForm::tr("Style"), s("style"),
                   {s("rings"), s("bars"), s("network")},
                   {WidgetConfigForm::tr("Rings"), WidgetConfigForm::tr("Bars + CPU graph"),
                    WidgetConfigForm::tr("Network")});
}

void buildNetworkRows(WidgetConfigForm& form, QVBoxLayout* column)
{
    const QString title = form.sectionTitle();
    // The key "history" is the one NetworkView::history reads, so renaming it here alone would
    // disconnect the switch from the graph.
    form.toggle(
        form.section(column, title,
                     WidgetConfigForm::tr(
                         "Download in the accent colour, upload in orange. Counts all network "
                         "interfaces.")),
        WidgetConfigForm::tr("Show history graph"), s("history"));
}

void buildGpuRows(WidgetConfigForm& form, QVBoxLayout* column)
{
    const QString title = form.sectionTitle();
    // Adds a note and no control, so the section does not look empty. WidgetConfigForm::tr
    // supplies the translation context that a free function lacks.
    form.section(column, title,
                 WidgetConfigForm::tr(
                     "GPU use and graphics memory, read from the graphics driver. Sampling stops "
                     "when the widget is covered."))
        ->addNote(WidgetConfigForm::tr("No extra settings."));
}
