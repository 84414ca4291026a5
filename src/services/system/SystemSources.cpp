/*
 * Turns kernel text files and a file-system query into CPU, memory, network, disk, battery and
 * graphics readings. The CPU, memory and network readers load one file through read() and pass the
 * bytes to a static parser, so the parsing itself needs no file system. Battery and graphics walk
 * a class folder instead and read one small file per value. An unreadable file arrives as an empty
 * array, which the number parsing refuses, so a failure becomes an absent value and not a false
 * zero. No reading is kept between calls: CPU and network figures are running totals, and a rate
 * needs two of them.
 */
#include "SystemSources.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <sys/statvfs.h>

#include <algorithm>

SystemSources::SystemSources(QString root, QString diskPath)
    : m_root(std::move(root)), m_diskPath(std::move(diskPath))
{
    // The default root "/" becomes empty here, so joining with "/" and "proc/stat" gives
    // "/proc/stat" and not a double slash.
    if (m_root.endsWith(QLatin1Char('/')))
        m_root.chop(1);
}

QByteArray SystemSources::read(const QString& relative, qint64 limit) const
{
    QFile file(m_root + QLatin1Char('/') + relative);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {};
    // Kernel files report size 0; read until the end, bounded, in small steps: a buffer of the
    // whole limit each second would raise the allocator's mapping threshold and leave the
    // heap a megabyte larger for good.
    QByteArray out;
    char chunk[4096];
    while (out.size() < limit) {
        // Asking for no more than what is left keeps the result within the limit: with a limit of
        // 64, the first step asks for 64 bytes and not 4096.
        const qint64 n = file.read(chunk, std::min<qint64>(sizeof chunk, limit - out.size()));
        // Zero is the end of the file and a negative count is an error. Both return what was
        // gathered so far, so parsers have to cope with text that stops anywhere.
        if (n <= 0)
            break;
        out.append(chunk, n);
    }
    return out;
}

namespace {

// The whole text has to be one number that fits 64 bits. Empty text fails too, which is how a
// missing file turns into an absent value.
std::optional<quint64> unsignedNumber(QByteArrayView text)
{
    bool ok = false;
    const quint64 value = text.toULongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

QList<QByteArray> fields(const QByteArray& line)
{
    QList<QByteArray> out;
    for (const QByteArray& part : line.simplified().split(' ')) {
        // Splitting an empty line still yields one empty part; without this check a blank line
        // would count as having a field.
        if (!part.isEmpty())
            out.append(part);
    }
    return out;
}

} // namespace

std::optional<SystemReadings::Cpu> SystemSources::parseStat(const QByteArray& text)
{
    // The aggregate line comes first; the per-processor lines after it are not needed.
    qsizetype begin = 0;
    while (begin < text.size()) {
        qsizetype end = text.indexOf('\n', begin);
        // A last line without a newline runs to the end of the text, and the next begin then lies
        // past it and ends the loop.
        if (end < 0)
            end = text.size();
        const QByteArrayView line(text.constData() + begin, end - begin);
        begin = end + 1;
        // The space after "cpu" keeps out "cpu0" and its siblings. A bare "cpu" is accepted here
        // so that it fails on the field count below.
        if (!line.startsWith("cpu ") && line != "cpu")
            continue;
        const QList<QByteArray> parts = fields(line.toByteArray());
        // user nice system idle [iowait irq softirq steal ...]; guest time is already in user.
        if (parts.size() < 5)
            return std::nullopt;
        // Columns that the line does not have stay zero and add nothing to the sums.
        quint64 values[8] = {};
        // One is taken off for the label. The cap of eight stops before the guest columns, which
        // would otherwise be counted twice.
        const int count = std::min<int>(8, parts.size() - 1);
        for (int i = 0; i < count; ++i) {
            const auto v = unsignedNumber(parts.at(i + 1));
            if (!v)
                return std::nullopt;
            values[i] = *v;
        }
        // Waiting for I/O counts as idle. For "cpu 100 0 50 800 50", busy is 150 and idle is 850,
        // so the reading is 150 of 1000 ticks.
        const quint64 busy = values[0] + values[1] + values[2] + values[5] + values[6] + values[7];
        const quint64 idle = values[3] + values[4];
        return SystemReadings::Cpu{busy, busy + idle};
    }
    return std::nullopt;
}

namespace {

/// The number after "key" at the start of a line of /proc/meminfo.
std::optional<quint64> meminfoValue(const QByteArray& text, QByteArrayView key)
{
    qsizetype at = 0;
    // A hit counts only at the start of a line; one found inside a line is stepped over and the
    // search goes on.
    while ((at = text.indexOf(key, at)) >= 0) {
        if (at == 0 || text.at(at - 1) == '\n')
            break;
        at += key.size();
    }
    if (at < 0)
        return std::nullopt;
    qsizetype begin = at + key.size();
    while (begin < text.size() && text.at(begin) == ' ')
        ++begin;
    qsizetype end = begin;
    while (end < text.size() && text.at(end) >= '0' && text.at(end) <= '9')
        ++end;
    // The unit must follow, or the line was cut short.
    if (end == begin || end >= text.size() || text.at(end) != ' ')
        return std::nullopt;
    return unsignedNumber(QByteArrayView(text.constData() + begin, end - begin));
}

} // namespace

std::optional<SystemReadings::Memory> SystemSources::parseMeminfo(const QByteArray& text)
{
    const std::optional<quint64> total = meminfoValue(text, "MemTotal:");
    const std::optional<quint64> available = meminfoValue(text, "MemAvailable:");
    // The subtraction below is unsigned, so an available figure above the total would wrap to a
    // huge number.
    if (!total || !available || *available > *total)
        return std::nullopt;
    // The file counts in units of 1024 bytes. A total of 16000 with 10000 available gives
    // 16,384,000 bytes, of which 6,144,000 are used.
    return SystemReadings::Memory{double(*total) * 1024.0, double(*total - *available) * 1024.0};
}

bool SystemSources::isCountedInterface(const QString& name)
{
    static const QStringList counted = {
        QStringLiteral("en"),  QStringLiteral("eth"), QStringLiteral("wl"), QStringLiteral("ww"),
        QStringLiteral("tun"), QStringLiteral("wg"),  QStringLiteral("ppp")};
    // The prefix must open the name, so "eth0" counts while "veth0" does not, although it contains
    // "eth".
    for (const QString& prefix : counted) {
        if (name.startsWith(prefix))
            return true;
    }
    return false;
}

std::optional<SystemReadings::Net> SystemSources::parseNetDev(const QByteArray& text)
{
    const QList<QByteArray> lines = text.split('\n');
    // The first header line separates its column groups with "|". An empty read fails here,
    // whereas a proper header with no counted interface gives an empty but present reading.
    if (lines.size() < 2 || !lines.at(0).contains('|'))
        return std::nullopt;
    SystemReadings::Net out;
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QByteArray& line = lines.at(i);
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const QString name = QString::fromLatin1(line.left(colon).trimmed());
        if (!isCountedInterface(name))
            continue;
        // Splitting after the colon works even when the first number touches it. Column 0 holds
        // received bytes and column 8 transmitted bytes, hence at least nine fields.
        const QList<QByteArray> parts = fields(line.mid(colon + 1));
        if (parts.size() < 9)
            continue;
        const auto in = unsignedNumber(parts.at(0));
        const auto out8 = unsignedNumber(parts.at(8));
        if (!in || !out8)
            continue;
        // Only the low 32 bits are kept: 4294967301 becomes 5. A difference taken in unsigned
        // 32-bit arithmetic stays right across one wrap.
        out.insert(name, {quint32(*in & 0xffffffffu), quint32(*out8 & 0xffffffffu)});
    }
    return out;
}

std::optional<SystemReadings::Memory> SystemSources::memory() const
{
    return parseMeminfo(read(QStringLiteral("proc/meminfo")));
}

std::optional<SystemReadings::Cpu> SystemSources::cpu() const
{
    // The aggregate line comes first, so cutting a long file at 64 KiB loses only lines the parser
    // does not use.
    return parseStat(read(QStringLiteral("proc/stat"), 64 * 1024));
}

std::optional<SystemReadings::Net> SystemSources::net() const
{
    return parseNetDev(read(QStringLiteral("proc/net/dev")));
}

std::optional<SystemReadings::Disk> SystemSources::disk() const
{
    // The keyword is needed because a function has the same name as the type. The path queried is
    // m_diskPath as given, without the root in front.
    struct statvfs info {};
    if (::statvfs(QFile::encodeName(m_diskPath).constData(), &info) != 0)
        return std::nullopt;
    // Block counts are in fragment units; the block size stands in only when the fragment size is
    // reported as zero.
    const double unit = double(info.f_frsize ? info.f_frsize : info.f_bsize);
    return SystemReadings::Disk{double(info.f_blocks) * unit, double(info.f_bavail) * unit};
}

// Returns seconds, or -1 when there is no estimate and -2 when the machine is on external power.
double SystemSources::secondsLeft(const QString& base, const QByteArray& status) const
{
    auto number = [&](const char* file) {
        return unsignedNumber(read(base + QLatin1String(file), 4096).trimmed());
    };
    if (status == "Discharging") {
        if (const auto direct = number("time_to_empty_now"); direct && *direct > 0)
            return double(*direct);
        // Energy over power, or charge over current: hours left.
        for (const auto& [amount, rate] :
             {std::pair{"energy_now", "power_now"}, std::pair{"charge_now", "current_now"}}) {
            const auto have = number(amount);
            const auto drain = number(rate);
            if (have && drain && *drain > 0)
                return double(*have) / double(*drain) * 3600.0;
        }
        return -1;
    }
    if (status == "Full" || status == "Not charging")
        return -2;
    // "Unknown" and the like: on external power when a mains supply is online.
    QDir dir(m_root + QStringLiteral("/sys/class/power_supply"));
    // "Charging" also ends up here, so it gives -2 with an online mains supply and -1 without one.
    for (const QString& name :
         dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name)) {
        const QString supply = QStringLiteral("sys/class/power_supply/") + name + QLatin1Char('/');
        if (read(supply + QStringLiteral("type"), 4096).trimmed() == "Mains" &&
            read(supply + QStringLiteral("online"), 4096).trimmed() == "1")
            return -2;
    }
    return -1;
}

std::optional<SystemReadings::Battery> SystemSources::battery() const
{
    const QString classFolder = QStringLiteral("sys/class/power_supply");
    QDir dir(m_root + QLatin1Char('/') + classFolder);
    const QStringList names =
        dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    // Folders come sorted by name and the first battery with a usable level wins; several
    // batteries are not added up.
    for (const QString& name : names) {
        const QString base = classFolder + QLatin1Char('/') + name + QLatin1Char('/');
        auto value = [&](const char* file) {
            return read(base + QLatin1String(file), 4096).trimmed();
        };
        if (value("type") != "Battery")
            continue;
        // A mouse's or headset's battery is not the machine's.
        if (value("scope") == "Device")
            continue;
        std::optional<quint64> current;
        std::optional<quint64> maximum;
        // Energy is tried first, then charge, then the plain percentage, whose empty second name
        // means a fixed maximum of 100.
        for (const auto& [now, full] :
             {std::pair{"energy_now", "energy_full"}, std::pair{"charge_now", "charge_full"},
              std::pair{"capacity", ""}}) {
            current = unsignedNumber(value(now));
            maximum = *full ? unsignedNumber(value(full)) : std::optional<quint64>(100);
            if (current && maximum && *maximum > 0)
                break;
        }
        // The loop also ends when no pair worked, leaving the last attempt's values behind, so
        // they are checked again.
        if (!current || !maximum || *maximum == 0)
            continue;
        const QByteArray status = value("status");
        // A worn or freshly calibrated battery can report more than its full value; 51 of 50 is
        // held at 1.0.
        return SystemReadings::Battery{std::min(1.0, double(*current) / double(*maximum)),
                                       status == "Charging", secondsLeft(base, status)};
    }
    return std::nullopt;
}

std::optional<QList<SystemReadings::GpuDevice>> SystemSources::drmDevices() const
{
    QDir dir(m_root + QStringLiteral("/sys/class/drm"));
    if (!dir.exists())
        return std::nullopt;
    // The anchors keep "card0" and drop connector entries such as "card0-HDMI-A-1".
    static const QRegularExpression card(QStringLiteral("^card[0-9]+$"));
    QList<SystemReadings::GpuDevice> devices;
    for (const QString& name :
         dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name)) {
        if (!card.match(name).hasMatch())
            continue;
        const QString base = QStringLiteral("sys/class/drm/") + name + QStringLiteral("/device/");
        SystemReadings::GpuDevice device;
        if (const auto busy =
                unsignedNumber(read(base + QStringLiteral("gpu_busy_percent"), 64).trimmed()))
            device.percent = double(*busy);
        if (const auto vram =
                unsignedNumber(read(base + QStringLiteral("mem_info_vram_used"), 64).trimmed()))
            device.memory = double(*vram);
        // A card that gave neither figure is left out, so the list can be empty while the class
        // folder exists.
        if (device.percent || device.memory > 0)
            devices.append(device);
    }
    return devices;
}

QList<SystemReadings::GpuDevice> SystemSources::parseNvidiaSmi(const QByteArray& text)
{
    QList<SystemReadings::GpuDevice> devices;
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> parts = line.split(',');
        // The blank piece after the final newline has one part and is dropped here, as is any
        // message without exactly one comma.
        if (parts.size() != 2)
            continue;
        bool percentOk = false;
        bool memoryOk = false;
        const double percent = parts.at(0).trimmed().toDouble(&percentOk);
        const double mebibytes = parts.at(1).trimmed().toDouble(&memoryOk);
        SystemReadings::GpuDevice device;
        // The two columns are judged separately: text such as "[N/A]" for the load still lets the
        // memory figure through.
        if (percentOk && percent >= 0)
            device.percent = percent;
        if (memoryOk && mebibytes >= 0)
            device.memory = mebibytes * 1024.0 * 1024.0;
        if (device.percent || memoryOk)
            devices.append(device);
    }
    return devices;
}
