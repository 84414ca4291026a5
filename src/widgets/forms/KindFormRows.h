#pragma once

class QVBoxLayout;
class WidgetConfigForm;

/// The rows each kind adds to its configuration form, defined in the kind's own folder; the
/// form keeps only what every kind shares.
void buildClockRows(WidgetConfigForm& form, QVBoxLayout* column); // clock/ClockFormRows.cpp
void buildCalendarRows(WidgetConfigForm& form,
                       QVBoxLayout* column);                       // calendar/CalendarFormRows.cpp
void buildAgendaRows(WidgetConfigForm& form, QVBoxLayout* column); // agenda/AgendaFormRows.cpp
void buildSystemStatsRows(WidgetConfigForm& form, QVBoxLayout* column); // system/SystemFormRows.cpp
void buildNetworkRows(WidgetConfigForm& form, QVBoxLayout* column);     // system/SystemFormRows.cpp
void buildGpuRows(WidgetConfigForm& form, QVBoxLayout* column);         // system/SystemFormRows.cpp
void buildWeatherRows(WidgetConfigForm& form, QVBoxLayout* column); // weather/WeatherFormRows.cpp
void buildNotesRows(WidgetConfigForm& form, QVBoxLayout* column);   // notes/NotesFormRows.cpp
void buildTodoRows(WidgetConfigForm& form, QVBoxLayout* column);    // todo/TodoFormRows.cpp
void buildNowPlayingRows(WidgetConfigForm& form,
                         QVBoxLayout* column); // nowplaying/NowPlayingFormRows.cpp
void buildLauncherRows(WidgetConfigForm& form,
                       QVBoxLayout* column);                       // launcher/LauncherFormRows.cpp
void buildLinksRows(WidgetConfigForm& form, QVBoxLayout* column);  // links/LinksFormRows.cpp
void buildWebRows(WidgetConfigForm& form, QVBoxLayout* column);    // web/WebFormRows.cpp
void buildScriptRows(WidgetConfigForm& form, QVBoxLayout* column); // script/ScriptFormRows.cpp
void buildTimerRows(WidgetConfigForm& form, QVBoxLayout* column);  // timer/TimerFormRows.cpp
void buildPhotoRows(WidgetConfigForm& form, QVBoxLayout* column);  // photo/PhotoFormRows.cpp
void buildLabelRows(WidgetConfigForm& form, QVBoxLayout* column);  // label/LabelFormRows.cpp
void buildZoneRows(WidgetConfigForm& form, QVBoxLayout* column);   // zone/ZoneFormRows.cpp
void buildCountdownRows(WidgetConfigForm& form,
                        QVBoxLayout* column);                     // countdown/CountdownFormRows.cpp
void buildQuoteRows(WidgetConfigForm& form, QVBoxLayout* column); // quote/QuoteFormRows.cpp
void buildRemindersRows(WidgetConfigForm& form,
                        QVBoxLayout* column); // reminders/RemindersFormRows.cpp
void buildCryptoRows(WidgetConfigForm& form, QVBoxLayout* column); // crypto/CryptoFormRows.cpp
void buildNoiseRows(WidgetConfigForm& form, QVBoxLayout* column);  // noise/NoiseFormRows.cpp
